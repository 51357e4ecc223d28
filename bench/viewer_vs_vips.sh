#!/usr/bin/env bash
# The image view (under Wine) showing a 24-megapixel photo-like JPEG fitted
# into a 1280 x 1024 box: the time to its first band on screen and to the
# complete fitted view, against vipsthumbnail making a 1280 x 1024 thumbnail
# of the same file on one thread.
# Ours is timed inside its process (from the request to the picture on
# screen); vipsthumbnail as a whole process, so its start-up, measured on a
# 16 x 16 JPEG, is printed beside it and taken off for the second ratio.
# Usage: viewer_vs_vips.sh "<wine runner>" <viewer_bench.exe>
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
runner=$1
bench=$2
bench_workdir
cache="${SUITE_BENCH_CACHE:-$HOME/.cache/imaging-suite/bench}"
photo="$cache/photo24mp.jpg"
if [ ! -f "$photo" ]; then
    mkdir -p "$cache"
    convert-im6.q16 -seed 24 -size 6000x4000 plasma:orange-navy -attenuate 0.3 +noise Gaussian -depth 8 \
        "$work/photo.ppm"
    cjpeg -quality 90 -outfile "$photo.tmp" "$work/photo.ppm"
    mv "$photo.tmp" "$photo"
fi
convert-im6.q16 -size 16x16 xc:gray "$work/tiny.ppm"
cjpeg -outfile "$work/tiny.jpg" "$work/tiny.ppm"

runs=9
ours=$($runner "$bench" "$photo" "$runs" | tr -d '\r')
value() { awk -v k="$1" '$1 == k { print $2 }' <<< "$ours"; }
vips() { # input output
    env VIPS_CONCURRENCY=1 vipsthumbnail --vips-concurrency=1 -s 1280x1024 -o "$2" "$1"
}
vips_ms=$(best_ms2 "$runs" vips "$photo" "$work/thumb.jpg")
vips_start_ms=$(best_ms2 "$runs" vips "$work/tiny.jpg" "$work/tiny_thumb.jpg")

echo "24 MP JPEG fitted into 1280x1024 ($(value fitted_size)), best of $runs (median) in ms:"
printf "  TViewer first band        %8.2f (%.2f)\n" "$(value first_band_best)" "$(value first_band_median)"
printf "  TViewer complete view     %8.2f (%.2f)\n" "$(value complete_best)" "$(value complete_median)"
printf "  LoadImageFile alone       %8.2f (%.2f)\n" "$(value loader_alone_best)" "$(value loader_alone_median)"
printf "  vipsthumbnail, 1 thread   %8.2f  (its start-up on a 16x16 JPEG: %.2f)\n" "$vips_ms" "$vips_start_ms"
awk -v c="$(value complete_best)" -v f="$(value first_band_best)" -v v="$vips_ms" -v s="$vips_start_ms" 'BEGIN {
    printf "  ratio complete / vipsthumbnail:                  %.3f (target <= 1.25)\n", c / v
    printf "  ratio complete / vipsthumbnail without start-up: %.3f\n", c / (v - s)
    printf "  ratio first band / vipsthumbnail:                %.3f\n", f / v }'
