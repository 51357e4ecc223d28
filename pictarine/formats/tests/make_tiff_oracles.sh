#!/usr/bin/env bash
# Makes the TIFF reader's oracle data in $1: TIFF files of many kinds written
# by ImageMagick, libtiff's tiffcp and netpbm's pnmtotiff, and ImageMagick's
# decode of each as an 8-bit PPM, PGM or PAM named <file>.ppm / .pgm / .pam.
set -euo pipefail
out="$1"
rm -rf "$out"
mkdir -p "$out"
cd "$out"

# Odd sizes, so that rows are padded and tiles are cut at the edges.
convert -seed 7 -size 61x43 plasma:red-blue -depth 8 src.ppm
convert src.ppm -colorspace gray -depth 8 srcgrey.pgm
convert -seed 9 -size 1200x900 plasma:green-yellow -depth 8 big.ppm

# RGB: compressions, byte orders, strips, tiles, predictors.
convert src.ppm -depth 8 -compress none rgb_none.tif
convert src.ppm -depth 8 -compress lzw rgb_lzw.tif
convert src.ppm -depth 8 -compress rle rgb_packbits.tif
convert src.ppm -depth 8 -compress zip rgb_zip.tif
convert src.ppm -depth 8 -compress lzw -define tiff:endian=msb rgb_lzw_msb.tif
convert src.ppm -depth 8 -compress none -define tiff:endian=msb rgb_none_msb.tif
convert src.ppm -depth 8 -compress none -define tiff:rows-per-strip=7 rgb_strips7.tif
tiffcp -c lzw:2 rgb_none.tif rgb_lzw_pred.tif
tiffcp -c zip:2 rgb_none.tif rgb_zip_pred.tif
tiffcp -c packbits -r 5 rgb_none.tif rgb_packbits_r5.tif
tiffcp -t -w 16 -l 16 rgb_none.tif rgb_tiles.tif
tiffcp -t -w 32 -l 16 -c lzw:2 rgb_none.tif rgb_tiles_lzw.tif
tiffcp -B -t -w 16 -l 32 -c zip rgb_none.tif rgb_tiles_zip_msb.tif
tiffcp -p separate rgb_none.tif rgb_planar.tif
tiffcp -c jpeg:95 -r 16 rgb_none.tif rgb_jpeg_ycbcr.tif
tiffcp -c jpeg:r:95 -r 16 rgb_none.tif rgb_jpeg_rgb.tif
convert src.ppm -depth 16 -compress none rgb16.tif
convert src.ppm -depth 16 -compress lzw -define tiff:endian=msb rgb16_msb.tif
convert src.ppm -alpha set -channel A -fx 'i/w' +channel -depth 8 -compress lzw rgba.tif
convert src.ppm -alpha set -channel A -fx 'j/h' +channel -depth 16 rgba16.tif

# One sample per pixel.
convert srcgrey.pgm -depth 8 -compress none grey8.tif
convert srcgrey.pgm -depth 8 -compress rle -define tiff:endian=msb grey8_msb.tif
convert srcgrey.pgm -depth 16 -compress lzw grey16.tif
convert srcgrey.pgm -depth 16 -compress none -define tiff:endian=msb grey16_msb.tif
convert srcgrey.pgm -depth 4 -type grayscale -compress none grey4.tif
convert srcgrey.pgm -depth 2 -type grayscale -compress none grey2.tif
convert srcgrey.pgm -alpha set -channel A -fx 'i/w' +channel -depth 8 -type GrayscaleAlpha grey_alpha.tif
convert src.ppm -depth 8 -colors 200 -type palette -compress lzw pal8.tif
convert src.ppm -depth 8 -colors 12 -type palette -compress none pal4.tif
convert src.ppm -monochrome -type bilevel -compress none bilevel.tif
pnmtotiff -miniswhite < <(convert src.ppm -monochrome pbm:-) > bilevel_white.tif
pnmtotiff -minisblack < <(convert src.ppm -monochrome pbm:-) > bilevel_black.tif
tiffcp -c g3 bilevel_white.tif bilevel_g3.tif
tiffcp -c g3:2d bilevel_white.tif bilevel_g3_2d.tif
tiffcp -c g4 bilevel_white.tif bilevel_g4.tif
tiffcp -c lzw -t -w 16 -l 16 bilevel_white.tif bilevel_tiles.tif

# Inks and CIE L*a*b*.
convert src.ppm -colorspace cmyk -depth 8 -compress lzw cmyk.tif
convert src.ppm -colorspace cmyk -depth 16 -compress none cmyk16.tif
convert src.ppm -colorspace Lab -depth 8 -compress none lab.tif

# A 200-row strip image for the progress rule, and a large one to fit.
convert src.ppm -resize '61x200!' -depth 8 -compress none rows200.tif
convert big.ppm -depth 8 -compress lzw big_lzw.tif

# ImageMagick's decodes, all at 8 bits.
for f in *.tif; do
    base="${f%.tif}"
    case "$base" in
    rgba*|grey_alpha) convert "$f" -depth 8 "$base.pam" ;;
    grey*|bilevel*|pal*) convert "$f" -depth 8 "$base.ppm" ;;
    *) convert "$f" -colorspace sRGB -depth 8 "$base.ppm" ;;
    esac
done
