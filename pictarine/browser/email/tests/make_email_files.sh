#!/usr/bin/env bash
# Makes the pictures of the e-mail copies' Wine test in $1, with ImageMagick:
# a smooth bitmap and a JPEG named in Latin-1 and with spaces, a two-frame
# GIF named in Chinese (red, then blue), and a bitmap cut off halfway.
set -euo pipefail
out="$1"
rm -rf "$out"
mkdir -p "$out"
cd "$out"
# The real ImageMagick 6, named in full: another convert may come first on PATH.
im=/usr/bin/convert-im6.q16
$im -size 61x47 "gradient:rgb(220,40,20)-rgb(20,60,230)" -type TrueColor "bmp3:café a.bmp"
$im -size 30x20 "gradient:rgb(20,200,20)-rgb(240,240,0)" -quality 80 "b photo.jpg"
$im -delay 20 -size 40x30 "xc:rgb(200,40,40)" -size 40x30 "xc:rgb(40,40,200)" -loop 0 "图 anim.gif"
$im -size 64x64 "gradient:white-black" -type TrueColor bmp3:whole.bmp
head -c "$(( $(stat -c %s whole.bmp) / 2 ))" whole.bmp > "cut short.bmp"
rm whole.bmp
