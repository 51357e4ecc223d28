#!/usr/bin/env bash
# TIFF decoding: the TIFF reader (under Wine) against netpbm's tifftopnm and
# ImageMagick on the same 12-megapixel LZW and Deflate files, and the reader's
# fitted load into a 1024 x 768 box.
# Usage: tiff_vs_tifftopnm.sh "<wine runner>" <tiff_bench.exe>
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
runner=$1
bench=$2
bench_workdir

convert -seed 12 -size 4000x3000 plasma:orange-navy -attenuate 0.3 +noise Gaussian -depth 8 "$work/photo.ppm"
convert "$work/photo.ppm" -compress none "$work/photo.tif"
tiffcp -c lzw:2 "$work/photo.tif" "$work/lzw.tif"
tiffcp -c zip:2 "$work/photo.tif" "$work/zip.tif"

runs=5

ours=$($runner "$bench" "$runs" "lzw=$work/lzw.tif" "zip=$work/zip.tif" | tr -d '\r')
echo "12 MP RGB TIFF with predictor, best of $runs (ms): TTIFFGraphic under Wine against tifftopnm and convert"
for kind in lzw zip; do
    mine=$(awk -v k="$kind" '$1 == k { print $2 }' <<< "$ours")
    fitted=$(awk -v k="${kind}_fitted" '$1 == k { print $2 }' <<< "$ours")
    peer=$(best_ms2 "$runs" tifftopnm "$work/$kind.tif" 2>/dev/null)
    im=$(best_ms2 "$runs" convert "$work/$kind.tif" ppm:- 2>/dev/null)
    awk -v k="$kind" -v a="$mine" -v b="$peer" -v c="$im" -v f="$fitted" 'BEGIN {
        printf "  %-4s full size %8.2f  tifftopnm %8.2f (ratio %.3f)  convert %8.2f (ratio %.3f)  fitted %8.2f\n",
               k, a, b, a / b, c, a / c, f }'
done
