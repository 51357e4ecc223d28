#!/usr/bin/env bash
# ImageMagick's side of the Windows icon test.
#   icon_oracle.sh DIR   icon files, each with ImageMagick's decode over
#                        white beside it (NAME.rgb) and its alpha (NAME.alpha)
set -euo pipefail
# The real ImageMagick 6; a stand-in named "convert" may shadow it on PATH.
convert=/usr/bin/convert-im6.q16
dir="$1"
rm -rf "$dir"
mkdir -p "$dir"
# 16 x 16 with a transparent surround; no antialiasing, so alpha is 0 or 255.
"$convert" -size 16x16 xc:none +antialias -fill red -draw "rectangle 2,2 9,12" \
    -fill '#2050c0' -draw "circle 11,8 14,8" "$dir/src.png"
"$convert" "$dir/src.png" ICO:"$dir/alpha32.ico"
"$convert" "$dir/src.png" -colors 16 -type palette ICO:"$dir/palette4.ico"
for name in alpha32 palette4; do
    "$convert" "$dir/$name.ico" -background white -flatten -depth 8 "rgb:$dir/$name.rgb"
    "$convert" "$dir/$name.ico" -alpha extract -depth 8 "gray:$dir/$name.alpha"
done
