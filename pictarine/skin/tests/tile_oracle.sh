#!/usr/bin/env bash
# ImageMagick's side of the tiling test.
#   tile_oracle.sh DIR   picture.bmp (7 x 5) and tiled.rgb, ImageMagick's
#                        tiling of it over 40 x 23 from the origin
set -euo pipefail
# The real ImageMagick 6; a stand-in named "convert" may shadow it on PATH.
convert=/usr/bin/convert-im6.q16
dir="$1"
rm -rf "$dir"
mkdir -p "$dir"
"$convert" -size 7x5 -seed 11 plasma:orange-teal -type truecolor "BMP3:$dir/picture.bmp"
"$convert" -size 40x23 "tile:$dir/picture.bmp" -depth 8 "rgb:$dir/tiled.rgb"
