#!/usr/bin/env bash
# The thumbnail browser over 200 photo-like 12-megapixel JPEG files that
# carry EXIF data: from SetFolder until OnComplete under Wine (listing,
# thumbnails on the maker thread, the EXIF probe of each file through
# Tagloom, registered in the prefix first), against vipsthumbnail making
# 120 x 100 thumbnails of the same files on one thread.
# Timing: ours inside its process; vipsthumbnail as one process over the
# folder, less its start-up on one 8 x 8 JPEG in the same run.
# Usage: thumbnail_browser_vs_vips.sh "<wine runner>" <thumbnail_browser_bench.exe> <Tagloom.dll>
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
runner=$1
bench=$2
dll=$3
folder=$(jpeg200_exif_folder)
$runner regsvr32 /s "$(windows_path "$runner" "$dll")"
bench_workdir
count=$(ls "$folder"/*.jpg | wc -l)
make_tiny_inputs "$work"

ours=$($runner "$bench" "$(windows_path "$runner" "$folder")" | tr -d '\r')
ours_per=$(field per_image <<< "$ours")
mkdir "$work/vips"
vips() { # files...
    env VIPS_CONCURRENCY=1 vipsthumbnail --vips-concurrency=1 -s 120x100 -o "$work/vips/%s.jpg" "$@" 2>/dev/null
}
vips_ms=$(net_ms "$(best_us 1 vips "$folder"/*.jpg)" "$(best_us 3 vips "$work/tiny.jpg")")

echo "$count JPEG files of 12 MP with EXIF into 120x100, ms per image:"
awk -v o="$ours_per" -v v="$vips_ms" -v n="$count" -v e="$(field exif <<< "$ours")" \
    -v r="$(field refresh <<< "$ours")" 'BEGIN {
    printf "  TThumbnail (SetFolder to OnComplete) %8.2f  (%d with the EXIF badge)\n", o, e
    printf "  vipsthumbnail, one thread            %8.2f  (ours / vips %.3f)\n", v / n, o / (v / n)
    printf "  refresh with nothing changed: %.2f ms for the folder\n", r }'
