#!/usr/bin/env bash
# Makes the pictures of the wallpaper tests in $1 with ImageMagick, each with
# ImageMagick's decode of it as a PPM:
# - photo: a 300 x 200 photo-like TIFF, for the plain wallpaper's bitmap;
# - tile: a 37 x 23 bitmap, tiled over the screen;
# - centre: a 200 x 150 bitmap, centred on the desktop colour;
# - solid big / solid small: one colour, 1100 x 800 and 300 x 200, stretched.
set -euo pipefail
out="$1"
rm -rf "$out"
mkdir -p "$out"
cd "$out"
# The real ImageMagick 6, named in full: another convert may come first on PATH.
im=/usr/bin/convert-im6.q16

$im -seed 31 -size 300x200 plasma:teal-pink -depth 8 photo.ppm
$im photo.ppm -compress none tif:photo.tif
$im -seed 32 -size 37x23 plasma:gold-navy -depth 8 tile.ppm
$im tile.ppm -type TrueColor bmp3:tile.bmp
$im -seed 33 -size 200x150 plasma:white-maroon -depth 8 centre.ppm
$im centre.ppm -type TrueColor bmp3:centre.bmp
$im -size 1100x800 'xc:rgb(70,130,180)' -depth 8 "solid big.ppm"
$im "solid big.ppm" -type TrueColor "bmp3:solid big.bmp"
$im -size 300x200 'xc:rgb(160,82,45)' -depth 8 "solid small.ppm"
$im "solid small.ppm" -type TrueColor "bmp3:solid small.bmp"
# Decoded back by ImageMagick: the oracle of what Pictarine should have read.
for f in photo.tif tile.bmp centre.bmp "solid big.bmp" "solid small.bmp"; do
    $im "$f" -depth 8 "${f%.*}.decoded.ppm"
done
echo "not an image" > "not an image.bmp"
