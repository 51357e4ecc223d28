#!/usr/bin/env bash
# The GIF module (under Wine) against ImageMagick on one thread: loading a
# 200-frame 640 x 360 animation that ffmpeg writes, and reducing a
# 12-megapixel picture to the 216-colour cube with Floyd-Steinberg and to an
# optimised 256-colour palette, without and with dithering.
# Timing: ours inside its process (gif_bench); ImageMagick as whole processes
# writing nowhere, less their start-up: the same command on an 8 x 8 file,
# in the same run.
# Usage: gif_vs_imagemagick.sh "<wine runner>" <gif_bench.exe>
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
runner=$1
bench=$2
bench_workdir

ffmpeg -loglevel error -f lavfi -i testsrc=size=640x360:rate=25 -frames:v 200 "$work/anim.gif"
convert -seed 12 -size 4000x3000 plasma:orange-navy -attenuate 0.3 +noise Gaussian -depth 8 -type TrueColor \
    BMP3:"$work/photo.bmp"
make_tiny_inputs "$work"

runs=3
ours=$($runner "$bench" "$work/anim.gif" "$work/photo.bmp" "$runs" | tr -d '\r')
net() { # file tiny-file command...: the command on the file less the command on the tiny file
    local file=$1 tiny=$2
    shift 2
    net_ms "$(best_us "$runs" "$@" "$file" 2>/dev/null)" "$(best_us "$runs" "$@" "$tiny" 2>/dev/null)"
}
im_decode() { convert -limit thread 1 "$1" null:; }
im_cube() { convert -limit thread 1 "$1" -dither FloydSteinberg -remap netscape: null:; }
im_colors() { convert -limit thread 1 "$1" +dither -colors 256 null:; }
im_colors_dither() { convert -limit thread 1 "$1" -dither FloydSteinberg -colors 256 null:; }
decode=$(net "$work/anim.gif" "$work/tiny.gif" im_decode)
cube=$(net "$work/photo.bmp" "$work/tiny.bmp" im_cube)
colors=$(net "$work/photo.bmp" "$work/tiny.bmp" im_colors)
colors_dither=$(net "$work/photo.bmp" "$work/tiny.bmp" im_colors_dither)

echo "best of $runs (ms): ours under Wine; ImageMagick on one thread less its start-up on an 8 x 8 file"
row() { # name ours peer peername
    printf '  %-34s %9s  %-36s %9s (ratio %s)\n' "$1" "$2" "$4" "$3" "$(ratio "$2" "$3")"
}
row "load $(field frames <<< "$ours") frames 640x360" "$(field decode <<< "$ours")" "$decode" "convert anim.gif null:"
row "12 MP to the cube, Floyd-Steinberg" "$(field cube_fs <<< "$ours")" "$cube" "-dither FloydSteinberg -remap netscape:"
row "12 MP octree 256, nearest" "$(field octree_nearest <<< "$ours")" "$colors" "+dither -colors 256"
row "12 MP octree 256, Stucki" "$(field octree_stucki <<< "$ours")" "$colors_dither" "-dither FloydSteinberg -colors 256"
echo "(ratio = our time / the peer's; below 1 is faster)"
