#!/usr/bin/env bash
# Targa, PCX and Photoshop decoding: the readers (under Wine) against netpbm's
# tgatoppm and pcxtoppm and ImageMagick's Photoshop decoder, on the same
# 12-megapixel run-length files, each decoder writing nowhere.
# Usage: readers_vs_netpbm.sh "<wine runner>" <readers_bench.exe>
set -euo pipefail
runner=$1
bench=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

convert -seed 12 -size 4000x3000 plasma:orange-navy -attenuate 0.3 +noise Gaussian -depth 8 "$work/photo.ppm"
ppmtotga -rgb "$work/photo.ppm" > "$work/photo.tga" 2>/dev/null
ppmtopcx -24bit "$work/photo.ppm" > "$work/photo.pcx" 2>/dev/null
convert "$work/photo.ppm" -compress RLE "$work/photo.psd"

runs=5
best() { # command...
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

ours=$($runner "$bench" "$work/photo.tga" "$work/photo.pcx" "$work/photo.psd" "$runs" | tr -d '\r')
get() { awk -v k="$1" '$1 == k { print $2 }' <<< "$ours"; }
tga=$(best tgatoppm "$work/photo.tga")
pcx=$(best pcxtoppm "$work/photo.pcx")
psd=$(best convert "$work/photo.psd[0]" -limit thread 1 ppm:/dev/null)

echo "12 MP run-length files, best of $runs (ms): readers under Wine against netpbm and ImageMagick (one thread)"
awk -v a="$(get targa)" -v b="$tga" 'BEGIN { printf "  Targa:      %8.2f  tgatoppm %8.2f  ratio %.3f\n", a, b, a / b }'
awk -v a="$(get pcx)" -v b="$pcx" 'BEGIN { printf "  PCX:        %8.2f  pcxtoppm %8.2f  ratio %.3f\n", a, b, a / b }'
awk -v a="$(get psd)" -v b="$psd" 'BEGIN { printf "  Photoshop:  %8.2f  convert  %8.2f  ratio %.3f\n", a, b, a / b }'
echo "  fitted into 1024x768: Targa $(get targa_fitted), PCX $(get pcx_fitted), Photoshop $(get psd_fitted)"
