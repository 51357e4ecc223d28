#!/usr/bin/env bash
# TIFF decoding: the TIFF reader (under Wine) against netpbm's tifftopnm and
# ImageMagick on the same 12-megapixel LZW and Deflate files, and the reader's
# fitted load into a 1024 x 768 box.
# Usage: tiff_vs_tifftopnm.sh "<wine runner>" <tiff_bench.exe>
set -euo pipefail
runner=$1
bench=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

convert -seed 12 -size 4000x3000 plasma:orange-navy -attenuate 0.3 +noise Gaussian -depth 8 "$work/photo.ppm"
convert "$work/photo.ppm" -compress none "$work/photo.tif"
tiffcp -c lzw:2 "$work/photo.tif" "$work/lzw.tif"
tiffcp -c zip:2 "$work/photo.tif" "$work/zip.tif"

runs=5
best_of() { # command...
    local best=""
    for _ in $(seq "$runs"); do
        local start end us
        start=$(date +%s%N)
        "$@" > /dev/null 2>&1
        end=$(date +%s%N)
        us=$(( (end - start) / 1000 ))
        if [ -z "$best" ] || [ "$us" -lt "$best" ]; then best=$us; fi
    done
    awk -v us="$best" 'BEGIN { printf "%.2f", us / 1000 }'
}

ours=$($runner "$bench" "$runs" "lzw=$work/lzw.tif" "zip=$work/zip.tif" | tr -d '\r')
echo "12 MP RGB TIFF with predictor, best of $runs (ms): TTIFFGraphic under Wine against tifftopnm and convert"
for kind in lzw zip; do
    mine=$(awk -v k="$kind" '$1 == k { print $2 }' <<< "$ours")
    fitted=$(awk -v k="${kind}_fitted" '$1 == k { print $2 }' <<< "$ours")
    peer=$(best_of tifftopnm "$work/$kind.tif")
    im=$(best_of convert "$work/$kind.tif" ppm:-)
    awk -v k="$kind" -v a="$mine" -v b="$peer" -v c="$im" -v f="$fitted" 'BEGIN {
        printf "  %-4s full size %8.2f  tifftopnm %8.2f (ratio %.3f)  convert %8.2f (ratio %.3f)  fitted %8.2f\n",
               k, a, b, a / b, c, a / c, f }'
done
