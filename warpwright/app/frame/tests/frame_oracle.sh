#!/usr/bin/env bash
# ImageMagick's side of the main frame's tests: the images a project opens,
# and what a frame of the morph must look like.
#   frame_oracle.sh DIR [ART_DIR]   writes into DIR:
#     source.bmp, target.bmp   two 96 x 64 pictures of their own
#     source.ppm, target.ppm   the two as ImageMagick reads them
#     blend49.ppm              ImageMagick's 49 % blend of them: 51 % source
#                              and 49 % target, what the frame at position 49
#                              of an identity transparence curve shows
#     wide.bmp, tall.bmp       300 x 200 and 250 x 400, for the common size
#     large.bmp                1600 x 1200, whose passes take a while
#     movie_source.bmp, movie_target.bmp   64 x 48, the ends of a movie
#     mdi_background.ppm       the MDI client's bitmap of ART_DIR as ImageMagick
#                              reads it
set -euo pipefail
# The real ImageMagick 6; a stand-in named "convert" may shadow it on PATH.
convert=/usr/bin/convert-im6.q16
dir="$1"
art="${2:-}"

rm -rf "$dir"
mkdir -p "$dir"
"$convert" -size 96x64 -seed 3 plasma:red-blue -type truecolor "BMP3:$dir/source.bmp"
"$convert" -size 96x64 gradient:yellow-navy -rotate 0 -type truecolor "BMP3:$dir/target.bmp"
"$convert" "$dir/source.bmp" -depth 8 "PPM:$dir/source.ppm"
"$convert" "$dir/target.bmp" -depth 8 "PPM:$dir/target.ppm"
"$convert" "$dir/source.bmp" "$dir/target.bmp" -compose blend -define compose:args=49,51 -composite \
    -depth 8 "PPM:$dir/blend49.ppm"
"$convert" -size 300x200 -seed 5 plasma:green-white -type truecolor "BMP3:$dir/wide.bmp"
"$convert" -size 250x400 gradient:orange-black -type truecolor "BMP3:$dir/tall.bmp"
"$convert" -size 1600x1200 -seed 9 plasma:navy-orange -type truecolor "BMP3:$dir/large.bmp"
"$convert" -size 64x48 -seed 11 plasma:purple-lime -type truecolor "BMP3:$dir/movie_source.bmp"
"$convert" -size 64x48 gradient:teal-pink -type truecolor "BMP3:$dir/movie_target.bmp"
if [ -n "$art" ]; then
    "$convert" "$art/mdi_background.bmp" -depth 8 "PPM:$dir/mdi_background.ppm"
fi
