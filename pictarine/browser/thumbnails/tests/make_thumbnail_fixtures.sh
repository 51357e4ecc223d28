#!/usr/bin/env bash
# Folders for the thumbnail browser's tests under Wine, made in $1 by
# ImageMagick and exiftool; the facts the tests check come from those tools
# and from stat:
#   photos/    JPEGs (some with EXIF data), a BMP, a TIFF, a PNG (no reader
#              here, never listed), a text file named ".jpg", a cut JPEG;
#              has_exif.txt: exiftool's list of the files with ExifVersion;
#              sizes.txt: "name width height" of each picture by identify
#   refresh/   four JPEGs, with total_before.txt and total_after.txt (bytes,
#              by stat) for when replacement.jpg is copied over b.jpg
#   one/ two/ three/   1, 2 and 3 JPEGs
#   big/       sparse files of 3 GiB and 2 GiB named as pictures
#   Été 2004/  pictures named in Latin-1, in Chinese and with a space, two
#              of them with EXIF data; names.txt: "name<TAB>width<TAB>height<TAB>
#              1 when it has EXIF data, else 0" of each
set -euo pipefail
out="$1"
chmod -R u+rwx "$out" 2>/dev/null || true
rm -rf "$out"
mkdir -p "$out"
cd "$out"
im=/usr/bin/convert-im6.q16
id=/usr/bin/identify-im6.q16

mkdir photos
$im -seed 3 -size 640x480 plasma:tomato-steelblue photos/a.jpg
$im -seed 4 -size 300x500 plasma:gold-navy photos/b.jpg
$im -seed 5 -size 1200x900 plasma:olive-plum photos/c.jpg
$im -seed 6 -size 90x60 plasma:teal-pink photos/d.jpg
$im -seed 7 -size 200x150 plasma:orange-gray -type truecolor bmp3:photos/e.bmp
$im -seed 8 -size 400x300 plasma:lime-maroon photos/f.tif
$im -seed 9 -size 64x64 plasma: photos/g.png
for f in a c; do
    exiftool -q -q -overwrite_original -Make=Corvalene '-Model=Test Body 1' -ExposureTime=1/250 -FNumber=4 \
        -ExifVersion=0230 "photos/$f.jpg"
done
echo "not a picture at all" > photos/fake.jpg
# Cut inside its tables, before any image data.
head -c 300 photos/b.jpg > photos/truncated.jpg
(cd photos && exiftool -q -q -if '$ExifVersion' -p '$FileName' ./*.jpg ./*.bmp ./*.tif 2>/dev/null | sort) \
    > has_exif.txt || true
for f in a.jpg b.jpg c.jpg d.jpg e.bmp f.tif; do
    echo "$f $($id -format '%w %h' "photos/$f[0]")"
done > sizes.txt

mkdir refresh
for n in a b c d; do
    $im -seed 1$((RANDOM % 9)) -size 320x240 "plasma:" "refresh/$n.jpg"
done
$im -seed 77 -size 500x400 plasma:red-blue replacement.jpg
total() { local t=0 s; for f in "$@"; do s=$(stat -c %s "$f"); t=$((t + s)); done; echo "$t"; }
total refresh/a.jpg refresh/b.jpg refresh/c.jpg refresh/d.jpg > total_before.txt
total refresh/a.jpg replacement.jpg refresh/c.jpg refresh/d.jpg > total_after.txt

for d in one two three; do mkdir "$d"; done
$im -size 40x30 xc:red one/1.jpg
$im -size 40x30 xc:red two/1.jpg
$im -size 40x30 xc:green two/2.jpg
for n in 1 2 3; do $im -size 40x30 xc:blue "three/$n.jpg"; done

album="Été 2004"
mkdir "$album"
$im -seed 11 -size 320x240 plasma:tomato-gold "$album/café.jpg"
$im -seed 12 -size 200x100 plasma:navy-lime -type truecolor "bmp3:$album/图片 1.bmp"
$im -seed 13 -size 150x150 plasma:pink-teal "$album/a b.tif"
$im -seed 14 -size 160x120 plasma:olive-red "$album/照片.jpg"
for f in café.jpg 照片.jpg; do
    exiftool -q -q -overwrite_original -Make=Corvalene -ExifVersion=0230 "$album/$f"
done
for f in café.jpg "图片 1.bmp" "a b.tif" 照片.jpg; do
    exif=0
    [ -n "$(exiftool -q -q -ExifVersion -s3 "$album/$f")" ] && exif=1
    # shellcheck disable=SC2046 # width and height are two words on purpose
    printf '%s\t%s\t%s\t%s\n' "$f" $($id -format '%w %h' "$album/$f[0]") "$exif"
done > names.txt

mkdir big
truncate -s 3G big/huge.jpg
truncate -s 2G big/large.bmp
total big/huge.jpg big/large.bmp > total_big.txt
