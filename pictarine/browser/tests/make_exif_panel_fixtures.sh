#!/usr/bin/env bash
# A folder for the EXIF panel's test, made in $1: two JPEGs whose tags
# exiftool writes, and a BMP. expected.txt holds exiftool's reading of each
# JPEG: file name, Make, Model and DateTimeOriginal, separated by tabs.
set -euo pipefail
out="$1"
rm -rf "$out"
mkdir -p "$out"
cd "$out"
im=/usr/bin/convert-im6.q16

$im -size 48x32 gradient:navy-gold -strip a.jpg
$im -size 40x30 gradient:teal-white -strip b.jpg
exiftool -q -q -overwrite_original -Make=Corvalene '-Model=Test Body 1' '-DateTimeOriginal=2004:03:07 09:05:00' a.jpg
exiftool -q -q -overwrite_original '-Make=Ostrava Optik' -Model=Q7 '-DateTimeOriginal=2011:12:31 23:59:58' b.jpg
$im -size 40x30 xc:olive BMP3:c.bmp

for f in a.jpg b.jpg; do
    printf '%s\t%s\t%s\t%s\n' "$f" "$(exiftool -s3 -Make "$f")" "$(exiftool -s3 -Model "$f")" \
        "$(exiftool -s3 -DateTimeOriginal "$f")"
done > expected.txt
