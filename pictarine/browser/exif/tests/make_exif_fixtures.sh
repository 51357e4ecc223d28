#!/usr/bin/env bash
# Files for the EXIF client's tests, made in $1: JPEGs with and without EXIF
# data (exiftool writes the tags), a PNG, a text file named ".jpg" and a cut
# JPEG. exiftool then says which of them carry EXIF data (has_exif.txt) and
# the camera make of the tagged one (make.txt).
set -euo pipefail
out="$1"
rm -rf "$out"
mkdir -p "$out"
cd "$out"
im=/usr/bin/convert-im6.q16

$im -size 64x48 gradient:navy-gold -strip plain.jpg
cp plain.jpg tagged.jpg
exiftool -q -q -overwrite_original -Make=Corvalene '-Model=Test Body 1' -ExposureTime=1/250 -FNumber=4 \
    -ExifVersion=0230 tagged.jpg
$im -size 32x32 xc:teal picture.png
echo "not a picture" > fake.jpg
head -c 30 tagged.jpg > cut.jpg

# exiftool's verdict: which files carry EXIF data.
exiftool -q -q -if '$ExifVersion' -p '$FileName' *.jpg *.png 2>/dev/null | sort > has_exif.txt || true
exiftool -q -q -s3 -Make tagged.jpg > make.txt
