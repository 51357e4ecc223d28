#!/usr/bin/env bash
# Thumbnails of a folder of 200 photo-like 12-megapixel JPEG files into a
# 120 x 100 box, one thread each: the browser's thumbnail loader (under
# Wine), vipsthumbnail and ImageMagick, each as one process over the folder.
# The folder is made once and kept in the cache, outside the repository.
# Usage: thumbnails_vs_vips.sh "<wine runner>" <thumbnail_bench.exe>
set -euo pipefail
runner=$1
bench=$2
folder="${SUITE_BENCH_CACHE:-$HOME/.cache/imaging-suite/bench}/jpeg200x12mp"
if [ ! -f "$folder/.made" ]; then
    rm -rf "$folder"
    mkdir -p "$folder"
    # Ten plasma photos with a little noise, each saved at twenty qualities.
    for s in $(seq 0 9); do
        convert-im6.q16 -seed "$((40 + s))" -size 4000x3000 plasma:orange-navy -attenuate 0.3 \
            +noise Gaussian -depth 8 "$folder/src.ppm"
        for q in $(seq 0 19); do
            cjpeg -quality "$((75 + q))" -outfile "$folder/photo$(printf %03d $((s * 20 + q))).jpg" "$folder/src.ppm"
        done
    done
    rm "$folder/src.ppm"
    touch "$folder/.made"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
count=$(ls "$folder"/*.jpg | wc -l)

ms_of() { # command...
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    echo $(( (end - start) / 1000000 ))
}
ours=$($runner "$bench" "$folder" | tr -d '\r')
ours_per=$(awk '$1 == "per_image" { print $2 }' <<< "$ours")
mkdir "$work/vips" "$work/magick"
vips_ms=$(ms_of env VIPS_CONCURRENCY=1 vipsthumbnail --vips-concurrency=1 -s 120x100 \
    -o "$work/vips/%s.jpg" "$folder"/*.jpg)
# mogrify is ImageMagick's convert over many files in one process.
magick_ms=$(ms_of env MAGICK_THREAD_LIMIT=1 mogrify-im6.q16 -limit thread 1 -path "$work/magick" \
    -thumbnail 120x100 "$folder"/*.jpg)

echo "$count JPEG files of 12 MP into 120x100, one thread, ms per image:"
awk -v o="$ours_per" -v v="$vips_ms" -v m="$magick_ms" -v n="$count" 'BEGIN {
    printf "  LoadThumbnailImage %8.2f\n  vipsthumbnail      %8.2f  (ours / vips %.3f)\n  ImageMagick        %8.2f  (ours / magick %.3f)\n",
        o, v / n, o / (v / n), m / n, o / (m / n) }'
