#!/usr/bin/env bash
# Makes the TIFF reader's oracle data in $1: TIFF files of many kinds written
# by ImageMagick, libtiff's tiffcp and netpbm's pnmtotiff, and ImageMagick's
# decode of each as an 8-bit PPM, PGM or PAM named <file>.ppm / .pgm / .pam.
set -euo pipefail
out="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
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
tiffcp -p separate -t -w 16 -l 16 -c lzw rgb_none.tif rgb_planar_tiles.tif
tiffcp -c jpeg:95 -r 16 rgb_none.tif rgb_jpeg_ycbcr.tif
tiffcp -c jpeg:r:95 -r 16 rgb_none.tif rgb_jpeg_rgb.tif
convert src.ppm -depth 16 -compress none rgb16.tif
convert src.ppm -depth 16 -compress lzw -define tiff:endian=msb rgb16_msb.tif
tiffcp -c lzw:2 rgb16.tif rgb16_lzw_pred.tif
tiffcp -B -c zip:2 rgb16.tif rgb16_zip_pred_msb.tif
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

# YCbCr stored raw, full and subsampled chroma.
for s in "1 1" "2 1" "2 2"; do
    set -- $s
    python3 "$here/make_ycbcr_tiff.py" src.ppm "ycbcr$1$2.tif" "$1" "$2"
done

# Sixteen-bit indices into a colour map of 65536 entries, written byte by
# byte (ImageMagick writes none), in strips and tiles, in both byte orders.
python3 - <<'PY'
import struct
w, h, n = 61, 43, 65536
idx = [[(x * 1771 + y * 40961 + 300) % n for x in range(w)] for y in range(h)]
red = [(i * 7) & 0xFFFF for i in range(n)]
green = [(i * 40503) & 0xFFFF for i in range(n)]
blue = [65535 - i for i in range(n)]
pix = b"".join(struct.pack("<H", v) for row in idx for v in row)
cmap = b"".join(struct.pack("<H", v) for v in red + green + blue)
off_pix, off_cmap = 8, 8 + len(pix)
entries = [(256, 3, 1, w), (257, 3, 1, h), (258, 3, 1, 16), (259, 3, 1, 1), (262, 3, 1, 3), (273, 4, 1, off_pix),
           (277, 3, 1, 1), (278, 3, 1, h), (279, 4, 1, len(pix)), (320, 3, 3 * n, off_cmap)]
ifd = struct.pack("<H", len(entries)) + b"".join(struct.pack("<HHII", *e) for e in entries) + struct.pack("<I", 0)
open("pal16.tif", "wb").write(b"II*\0" + struct.pack("<I", off_cmap + len(cmap)) + pix + cmap + ifd)
PY
tiffcp -c lzw -t -w 16 -l 16 pal16.tif pal16_tiles.tif
tiffcp -B -c zip pal16.tif pal16_msb.tif

# Semi-transparent alpha in separate planes, read through libtiff's rendering.
tiffcp -p separate rgba.tif rgba_planar.tif
tiffcp -p separate -t -w 16 -l 16 rgba.tif rgba_planar_tiles.tif

# Every orientation, in strips and tiles, through the reader's own layouts
# and through libtiff's rendering: rows come as they are stored.
for o in 1 2 3 4 5 6 7 8; do
    for base in rgb_none rgb_tiles rgb_planar rgb_planar_tiles grey2 pal8; do
        cp "$base.tif" "${base}_o$o.tif"
        tiffset -s 274 "$o" "${base}_o$o.tif"
    done
done

# A 200-row strip image for the progress rule, and a large one to fit.
convert src.ppm -resize '61x200!' -depth 8 -compress none rows200.tif
convert big.ppm -depth 8 -compress lzw big_lzw.tif

# One colour over a large area, so that each compression comes near its
# densest encoding: such small files must still load.
convert -size 1600x1200 'xc:rgb(200,100,50)' -depth 8 plain.ppm
convert plain.ppm -compress zip plain_zip.tif
convert plain.ppm -compress lzw plain_lzw.tif
convert -size 1600x1200 xc:gray50 -depth 8 -type grayscale -compress rle plain_packbits.tif
convert plain.ppm -compress jpeg -quality 90 plain_jpeg.tif
convert -size 1600x1200 xc:white -monochrome -compress group4 plain_g4.tif
rm plain.ppm

# ImageMagick's decodes, all at 8 bits; ImageMagick reads subsampled raw
# YCbCr as if it were not subsampled, so those come from libtiff's tiff2rgba.
for f in *.tif; do
    base="${f%.tif}"
    case "$base" in
    ycbcr*) tiff2rgba -c none "$f" "$base.rgba.tif" && convert "$base.rgba.tif" -alpha off -depth 8 "$base.ppm" && rm "$base.rgba.tif" ;;
    rgba*|grey_alpha) convert "$f" -depth 8 "$base.pam" ;;
    grey*|bilevel*|pal*|plain_g4|plain_packbits) convert "$f" -depth 8 "$base.ppm" ;;
    *) convert "$f" -colorspace sRGB -depth 8 "$base.ppm" ;;
    esac
done
