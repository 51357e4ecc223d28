#!/usr/bin/env bash
# The JPEG copies of an e-mail: twenty 12-megapixel BMP files converted at
# quality 90 by ConvertMailFiles (under Wine) against ImageMagick's
# `convert x.bmp -quality 90 x.jpg` on one thread, file by file.
# Timing: ours inside its process, best of two; convert as one process a
# file, the twenty best of two, less twenty times its start-up: the same
# command on one 8 x 8 BMP, in the same run.
# Usage: email_vs_convert.sh "<wine runner>" <email_bench.exe>
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
runner=$1
bench=$2
folder=$(jpeg200_folder)
bench_workdir
make_tiny_inputs "$work"
mkdir -p "$work/bmp" "$work/ours" "$work/magick"
for f in $(ls "$folder"/*.jpg | sort | head -20); do
    djpeg -bmp -outfile "$work/bmp/$(basename "$f" .jpg).bmp" "$f"
done

ours=$($runner "$bench" "$(windows_path "$runner" "$work/bmp")" "$(windows_path "$runner" "$work/ours")" | tr -d '\r')
ours_ms=$(field convert_ms <<< "$ours")
convert_one() { # bmp
    env MAGICK_THREAD_LIMIT=1 convert-im6.q16 -limit thread 1 "$1" -quality 90 "$work/magick/$(basename "$1" .bmp).jpg"
}
convert_all() {
    local f
    for f in "$work"/bmp/*.bmp; do convert_one "$f"; done
}
convert_tiny20() {
    local i
    for i in $(seq 20); do convert_one "$work/tiny.bmp"; done
}
magick_ms=$(net_ms "$(best_us 2 convert_all)" "$(best_us 2 convert_tiny20)")

echo "twenty BMP files of 12 MP to JPEG at quality 90, one thread, ms (convert less its start-up):"
echo "  ConvertMailFiles $ours_ms"
echo "  convert          $magick_ms  (ours / convert $(ratio "$ours_ms" "$magick_ms"), target <= 1.0)"
