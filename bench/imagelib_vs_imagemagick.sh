#!/usr/bin/env bash
# The raster library against ImageMagick on one 12-megapixel BMP: decode,
# encode, resample (nearest, bilinear, area) and rotation, same input, same run.
# Timing: ours inside its process (imagelib_bench). ImageMagick as whole
# processes: its decode less its start-up (the same command on an 8 x 8 BMP),
# every other step less the decode command (start-up and decoding), all in
# the same run.
#   imagelib_vs_imagemagick.sh "RUNNER" BENCH_EXE
# RUNNER runs a Windows program (empty to run it directly).
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
runner="$1"
exe="$2"
bench_workdir

convert -size 4000x3000 -seed 1 gradient:red-blue -attenuate 0.4 +noise Uniform -type TrueColor BMP3:"$work/in.bmp"

convert -size 8x8 xc:gray50 -type TrueColor BMP3:"$work/tiny.bmp"

in="$work/in.bmp"
runs=5
im_decode=$(best_us "$runs" convert "$in" null:)
declare -A im
im[decode]=$(net_ms "$im_decode" "$(best_us "$runs" convert "$work/tiny.bmp" null:)")
# ImageMagick cannot time a step alone: a whole command minus its decode.
step() { net_ms "$(best_us "$runs" convert "$in" "$@")" "$im_decode"; }
im[encode]=$(step BMP3:"$work/im.bmp")
im[resample_nearest]=$(step -sample 2000x1500! null:)
im[resample_bilinear]=$(step -filter Triangle -resize 6000x4500! null:)
im[resample_area]=$(step -scale 1000x750! null:)
im[rotate_90]=$(step -rotate 90 null:)
im[rotate_33]=$(step -rotate 33 null:)

# shellcheck disable=SC2086  # the runner is a command with arguments
ours="$($runner "$exe" "$in" "$work/ours.bmp" | tr -d '\r')"

printf '%-18s %10s %12s %8s\n' operation "ours ms" "ImageMagick" ratio
while read -r op ms; do
    printf '%-18s %10s %12s %8s\n' "$op" "$ms" "${im[$op]}" "$(ratio "$ms" "${im[$op]}")"
done <<< "$ours"
echo "(ratio = our time / ImageMagick's; below 1 is faster. ImageMagick's decode is its command less its start-up"
echo " on an 8 x 8 BMP; its other steps are its command less its decode command)"
