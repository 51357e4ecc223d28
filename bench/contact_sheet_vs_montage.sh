#!/usr/bin/env bash
# A contact sheet of nine 12-megapixel JPEG files, 3 x 3 on a 400 x 500 page
# with file names: PaintContactSheet (under Wine) against ImageMagick's
# montage on one thread with the same cells (120 pixels wide, the picture
# area's height) and the decoder told the size it needs (-define jpeg:size).
# Timing: ours inside its process, best of three; montage as one process
# each, best of three, less its start-up: the same command on one 8 x 8 JPEG,
# in the same run.
# Usage: contact_sheet_vs_montage.sh "<wine runner>" <contact_sheet_bench.exe>
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
runner=$1
bench=$2
folder=$(jpeg200_folder)
bench_workdir
make_tiny_inputs "$work"
nine=$(ls "$folder"/*.jpg | sort | head -9)

ours=$($runner "$bench" "$folder" | tr -d '\r')
ours_ms=$(field sheet_ms <<< "$ours")
line=$(field line_height <<< "$ours")
# The cell of the default page: 120 wide, (500 - 40 - 20) div 3 high, the
# picture area that less one caption line and the 3-pixel gaps.
area=$(( (500 - 40 - 20) / 3 - (line + 3) - 3 ))
montage_sheet() { # files...
    env MAGICK_THREAD_LIMIT=1 montage-im6.q16 -limit thread 1 -define jpeg:size=$((2 * 120))x$((2 * area)) \
        "$@" -geometry "120x${area}+5+5" -tile 3x3 -title '' "$work/montage.bmp" 2>/dev/null
}
# shellcheck disable=SC2086
magick_ms=$(net_ms "$(best_us 3 montage_sheet $nine)" "$(best_us 3 montage_sheet "$work/tiny.jpg")")

echo "3 x 3 sheet of nine JPEG files of 12 MP, one thread, ms (montage less its start-up):"
echo "  PaintContactSheet $ours_ms"
echo "  montage           $magick_ms  (ours / montage $(ratio "$ours_ms" "$magick_ms"), target <= 1.0)"
