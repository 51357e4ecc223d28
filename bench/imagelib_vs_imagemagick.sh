#!/usr/bin/env bash
# The raster library against ImageMagick on one 12-megapixel BMP: decode,
# encode, resample (nearest, bilinear, area) and rotation, same input, same run.
#   imagelib_vs_imagemagick.sh "RUNNER" BENCH_EXE
# RUNNER runs a Windows program (empty to run it directly).
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
runner="$1"
exe="$2"
bench_workdir

convert -size 4000x3000 -seed 1 gradient:red-blue -attenuate 0.4 +noise Uniform -type TrueColor BMP3:"$work/in.bmp"

in="$work/in.bmp"
im_decode=$(best_ms 3 convert "$in" null:)
declare -A im
im[decode]=$im_decode
# ImageMagick cannot time a step alone: a whole command minus its decode.
im[encode]=$(( $(best_ms 3 convert "$in" BMP3:"$work/im.bmp") - im_decode ))
im[resample_nearest]=$(( $(best_ms 3 convert "$in" -sample 2000x1500! null:) - im_decode ))
im[resample_bilinear]=$(( $(best_ms 3 convert "$in" -filter Triangle -resize 6000x4500! null:) - im_decode ))
im[resample_area]=$(( $(best_ms 3 convert "$in" -scale 1000x750! null:) - im_decode ))
im[rotate_90]=$(( $(best_ms 3 convert "$in" -rotate 90 null:) - im_decode ))
im[rotate_33]=$(( $(best_ms 3 convert "$in" -rotate 33 null:) - im_decode ))

# shellcheck disable=SC2086  # the runner is a command with arguments
ours="$($runner "$exe" "$in" "$work/ours.bmp")"

printf '%-18s %10s %12s %8s\n' operation "ours ms" "ImageMagick" ratio
while read -r op ms; do
    theirs=${im[$op]}
    [ "$theirs" -gt 0 ] || theirs=1
    printf '%-18s %10s %12s %8s\n' "$op" "$ms" "$theirs" "$(awk -v a="$ms" -v b="$theirs" 'BEGIN { printf "%.2f", a / b }')"
done <<< "$ours"
echo "(ratio = our time / ImageMagick's; below 1 is faster; ImageMagick's steps are its command minus its decode)"
