#!/usr/bin/env bash
# Targa, PCX and Photoshop decoding: the readers (under Wine) against Pillow,
# netpbm's tgatoppm and pcxtoppm and ImageMagick's Photoshop decoder, on the
# same 12-megapixel run-length files.
# Timing: ours inside its process (readers_bench); Pillow inside its own
# process (bench/pillow_peer.py); the netpbm tools and ImageMagick as whole
# processes writing nowhere, less their start-up: the same command on an
# 8 x 8 file, in the same run.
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
make_tiny_inputs "$work"
# The tiny files in the same variants as the large ones.
ppmtotga -rgb "$work/tiny.ppm" > "$work/tiny.tga" 2>/dev/null
ppmtopcx -24bit "$work/tiny.ppm" > "$work/tiny.pcx" 2>/dev/null

runs=5

ours=$($runner "$bench" "$work/photo.tga" "$work/photo.pcx" "$work/photo.psd" "$runs" | tr -d '\r')
pillow=$(pillow_peer "$runs" targa=decode:"$work/photo.tga" pcx=decode:"$work/photo.pcx" psd=decode:"$work/photo.psd")
net() { # file tiny-file command...: the command on the file less the command on the tiny file
    local file=$1 tiny=$2
    shift 2
    net_ms "$(best_us "$runs" "$@" "$file" 2>/dev/null)" "$(best_us "$runs" "$@" "$tiny" 2>/dev/null)"
}
tga=$(net "$work/photo.tga" "$work/tiny.tga" tgatoppm)
pcx=$(net "$work/photo.pcx" "$work/tiny.pcx" pcxtoppm)
psd_convert() { convert "$1[0]" -limit thread 1 ppm:/dev/null; }
psd=$(net "$work/photo.psd" "$work/tiny.psd" psd_convert)

echo "12 MP run-length files, best of $runs (ms): readers under Wine; Pillow in its process; netpbm and"
echo "ImageMagick (one thread) less their start-up on an 8 x 8 file"
row() { # name ours pillow tool toolname
    printf '  %-10s %8s  Pillow %8s (ratio %s)  %-9s %8s (ratio %s)\n' "$1" "$2" "$3" "$(ratio "$2" "$3")" "$5" "$4" \
        "$(ratio "$2" "$4")"
}
row Targa "$(field targa <<< "$ours")" "$(field targa <<< "$pillow")" "$tga" tgatoppm
row PCX "$(field pcx <<< "$ours")" "$(field pcx <<< "$pillow")" "$pcx" pcxtoppm
row Photoshop "$(field psd <<< "$ours")" "$(field psd <<< "$pillow")" "$psd" convert
echo "  fitted into 1024x768: Targa $(field targa_fitted <<< "$ours"), PCX $(field pcx_fitted <<< "$ours"), Photoshop $(field psd_fitted <<< "$ours")"
echo "(ratio = our time / the peer's; below 1 is faster)"
