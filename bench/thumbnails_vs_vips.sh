#!/usr/bin/env bash
# Thumbnails of a folder of 200 photo-like 12-megapixel JPEG files into a
# 120 x 100 box, one thread each: the browser's thumbnail loader (under
# Wine), vipsthumbnail and ImageMagick, each as one process over the folder.
# The folder is made once and kept in the cache, outside the repository.
# Timing: ours inside its process (thumbnail_bench, one pass over the
# folder); vipsthumbnail and ImageMagick as one process each over the
# folder, less their start-up: the same command on one 8 x 8 JPEG, in the
# same run.
# Usage: thumbnails_vs_vips.sh "<wine runner>" <thumbnail_bench.exe>
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
runner=$1
bench=$2
folder=$(jpeg200_folder)
bench_workdir
count=$(ls "$folder"/*.jpg | wc -l)
make_tiny_inputs "$work"

ours=$($runner "$bench" "$folder" | tr -d '\r')
ours_per=$(field per_image <<< "$ours")
mkdir "$work/vips" "$work/magick"
vips() { # files...
    env VIPS_CONCURRENCY=1 vipsthumbnail --vips-concurrency=1 -s 120x100 -o "$work/vips/%s.jpg" "$@" 2>/dev/null
}
# mogrify is ImageMagick's convert over many files in one process.
magick() { # files...
    env MAGICK_THREAD_LIMIT=1 mogrify-im6.q16 -limit thread 1 -path "$work/magick" -thumbnail 120x100 "$@" 2>/dev/null
}
vips_ms=$(net_ms "$(best_us 1 vips "$folder"/*.jpg)" "$(best_us 3 vips "$work/tiny.jpg")")
magick_ms=$(net_ms "$(best_us 1 magick "$folder"/*.jpg)" "$(best_us 3 magick "$work/tiny.jpg")")

echo "$count JPEG files of 12 MP into 120x100, one thread, ms per image (the tools less their start-up):"
awk -v o="$ours_per" -v v="$vips_ms" -v m="$magick_ms" -v n="$count" 'BEGIN {
    printf "  LoadThumbnailImage %8.2f\n  vipsthumbnail      %8.2f  (ours / vips %.3f)\n  ImageMagick        %8.2f  (ours / magick %.3f)\n",
        o, v / n, o / (v / n), m / n, o / (m / n) }'
