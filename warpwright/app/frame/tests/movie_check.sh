#!/usr/bin/env bash
# ImageMagick reads what the main frame's movie test wrote: the BMP sequence
# of a 64 x 48 project of 5 frames, whose first frame is the source and whose
# last is the target.
#   movie_check.sh DIR   (the frame test's oracle folder)
set -euo pipefail
convert=/usr/bin/convert-im6.q16
compare=/usr/bin/compare-im6.q16
identify=/usr/bin/identify-im6.q16
dir="$1"
seq="$dir/MOVIE_BMP"

fail() { echo "FAIL: $*" >&2; exit 1; }

for i in 1 2 3 4 5; do
    f="$seq/render00$i.bmp"
    [ -f "$f" ] || fail "missing $f"
    size=$("$identify" -format '%wx%h' "$f")
    [ "$size" = 64x48 ] || fail "$f is $size"
done
[ ! -e "$seq/render006.bmp" ] || fail "a sixth frame"
ae() { "$compare" -metric AE "$1" "$2" null: 2>&1 || true; }
first=$(ae "$seq/render001.bmp" "$dir/movie_source.bmp")
last=$(ae "$seq/render005.bmp" "$dir/movie_target.bmp")
[ "$first" = 0 ] || fail "the first frame differs from the source in $first pixels"
[ "$last" = 0 ] || fail "the last frame differs from the target in $last pixels"
# The middle frame is neither end.
middle=$(ae "$seq/render003.bmp" "$dir/movie_source.bmp")
[ "$middle" != 0 ] || fail "the middle frame is the source"
echo "BMP sequence: 5 frames of 64x48, first = source, last = target"
