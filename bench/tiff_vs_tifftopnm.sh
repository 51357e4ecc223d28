#!/usr/bin/env bash
# TIFF decoding: the TIFF reader (under Wine) against libtiff through Pillow,
# netpbm's tifftopnm and ImageMagick on the same 12-megapixel LZW and Deflate
# files, and the reader's fitted load into a 1024 x 768 box.
# Timing: ours inside its process (tiff_bench); Pillow, which decodes these
# files with libtiff, inside its own process (bench/pillow_peer.py);
# tifftopnm and ImageMagick as whole processes less their start-up, the same
# command on an 8 x 8 TIFF, in the same run.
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
make_tiny_inputs "$work"

runs=5

ours=$($runner "$bench" "$runs" "lzw=$work/lzw.tif" "zip=$work/zip.tif" | tr -d '\r')
pillow=$(pillow_peer "$runs" lzw=decode:"$work/lzw.tif" zip=decode:"$work/zip.tif")
tifftopnm_startup=$(best_us "$runs" tifftopnm "$work/tiny.tif" 2>/dev/null)
convert_startup=$(best_us "$runs" convert "$work/tiny.tif" ppm:- 2>/dev/null)
echo "12 MP RGB TIFF with predictor, best of $runs (ms): TTIFFGraphic under Wine; Pillow (libtiff) in its process;"
echo "tifftopnm and convert less their start-up (${tifftopnm_startup} us and ${convert_startup} us on an 8 x 8 TIFF)"
for kind in lzw zip; do
    mine=$(field "$kind" <<< "$ours")
    fitted=$(field "${kind}_fitted" <<< "$ours")
    pil=$(field "$kind" <<< "$pillow")
    peer=$(net_ms "$(best_us "$runs" tifftopnm "$work/$kind.tif" 2>/dev/null)" "$tifftopnm_startup")
    im=$(net_ms "$(best_us "$runs" convert "$work/$kind.tif" ppm:- 2>/dev/null)" "$convert_startup")
    printf '  %-4s full size %8s  Pillow %8s (ratio %s)  tifftopnm %8s (ratio %s)  convert %8s (ratio %s)  fitted %8s\n' \
        "$kind" "$mine" "$pil" "$(ratio "$mine" "$pil")" "$peer" "$(ratio "$mine" "$peer")" \
        "$im" "$(ratio "$mine" "$im")" "$fitted"
done
echo "(ratio = our time / the peer's; below 1 is faster)"
