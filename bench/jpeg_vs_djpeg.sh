#!/usr/bin/env bash
# JPEG decoding: the JPEG class (under Wine) against djpeg of the same
# libjpeg-turbo release, on a 12-megapixel photo-like file, at full and
# eighth scale; and the class's fitted decode into a 1024 x 768 box.
# Usage: jpeg_vs_djpeg.sh "<wine runner>" <jpeg_bench.exe>
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
runner=$1
bench=$2
bench_workdir

# Plasma with a little noise: smooth areas and fine texture, like a photo.
convert -seed 12 -size 4000x3000 plasma:orange-navy -attenuate 0.3 +noise Gaussian -depth 8 "$work/photo.ppm"
cjpeg -quality 90 -outfile "$work/photo.jpg" "$work/photo.ppm"

runs=7
best_djpeg() { # scale [options]
    local scale=$1
    shift
    best_ms2 "$runs" djpeg -scale "$scale" "$@" "$work/photo.jpg"
}

ours=$($runner "$bench" "$work/photo.jpg" "$runs" | tr -d '\r')
full=$(awk '$1 == "full" { print $2 }' <<< "$ours")
eighth=$(awk '$1 == "eighth" { print $2 }' <<< "$ours")
fitted=$(awk '$1 == "fitted" { print $2 }' <<< "$ours")
size=$(awk '$1 == "fitted_size" { print $2 }' <<< "$ours")
bitmap=$(awk '$1 == "bitmap" { print $2 }' <<< "$ours")
# djpeg streams rows to its output; with -bmp it keeps the whole image in
# memory first, as the class keeps its decoded bitmap.
djpeg_full=$(best_djpeg 1/1 -outfile /dev/null)
djpeg_eighth=$(best_djpeg 1/8 -outfile /dev/null)
djpeg_full_bmp=$(best_djpeg 1/1 -bmp -outfile "$work/out.bmp")

echo "12 MP JPEG, best of $runs (ms): TJpegPicture under Wine against djpeg $(djpeg -version 2>&1 | awk '{print $3; exit}')"
awk -v a="$full" -v b="$djpeg_full" 'BEGIN { printf "  full size:   %8.2f  djpeg %8.2f  ratio %.3f\n", a, b, a / b }'
awk -v a="$eighth" -v b="$djpeg_eighth" 'BEGIN { printf "  eighth:      %8.2f  djpeg %8.2f  ratio %.3f\n", a, b, a / b }'
awk -v a="$full" -v b="$djpeg_full_bmp" 'BEGIN { printf "  full size:   %8.2f  djpeg -bmp %8.2f  ratio %.3f (whole image in memory)\n", a, b, a / b }'
echo "  fitted into 1024x768 (${size}): $fitted"
echo "  of the full-size decode, sizing the 24-bit bitmap alone: $bitmap"
