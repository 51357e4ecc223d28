#!/usr/bin/env bash
# Targa, PCX and Photoshop decoding: the readers (under Wine) against netpbm's
# tgatoppm and pcxtoppm and ImageMagick's Photoshop decoder, on the same
# 12-megapixel run-length files, each decoder writing nowhere.
# Usage: readers_vs_netpbm.sh "<wine runner>" <readers_bench.exe>
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
runner=$1
bench=$2
bench_workdir

convert -seed 12 -size 4000x3000 plasma:orange-navy -attenuate 0.3 +noise Gaussian -depth 8 "$work/photo.ppm"
ppmtotga -rgb "$work/photo.ppm" > "$work/photo.tga" 2>/dev/null
ppmtopcx -24bit "$work/photo.ppm" > "$work/photo.pcx" 2>/dev/null
convert "$work/photo.ppm" -compress RLE "$work/photo.psd"

runs=5

ours=$($runner "$bench" "$work/photo.tga" "$work/photo.pcx" "$work/photo.psd" "$runs" | tr -d '\r')
get() { awk -v k="$1" '$1 == k { print $2 }' <<< "$ours"; }
tga=$(best_ms2 "$runs" tgatoppm "$work/photo.tga" 2>/dev/null)
pcx=$(best_ms2 "$runs" pcxtoppm "$work/photo.pcx" 2>/dev/null)
psd=$(best_ms2 "$runs" convert "$work/photo.psd[0]" -limit thread 1 ppm:/dev/null 2>/dev/null)

echo "12 MP run-length files, best of $runs (ms): readers under Wine against netpbm and ImageMagick (one thread)"
awk -v a="$(get targa)" -v b="$tga" 'BEGIN { printf "  Targa:      %8.2f  tgatoppm %8.2f  ratio %.3f\n", a, b, a / b }'
awk -v a="$(get pcx)" -v b="$pcx" 'BEGIN { printf "  PCX:        %8.2f  pcxtoppm %8.2f  ratio %.3f\n", a, b, a / b }'
awk -v a="$(get psd)" -v b="$psd" 'BEGIN { printf "  Photoshop:  %8.2f  convert  %8.2f  ratio %.3f\n", a, b, a / b }'
echo "  fitted into 1024x768: Targa $(get targa_fitted), PCX $(get pcx_fitted), Photoshop $(get psd_fitted)"
