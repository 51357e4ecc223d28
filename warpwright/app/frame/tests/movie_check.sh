#!/usr/bin/env bash
# ImageMagick reads what the main frame's movie test wrote: the BMP sequence
# of a 64 x 48 project of 5 frames, whose first frame is the source and whose
# last is the target, and the AVI movie of the same frames.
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

# The AVI movie: uncompressed, 5 frames at 10 per second, from source to target.
avi="$dir/MOVIE_AVI.avi"
[ -f "$avi" ] || fail "missing $avi"
probe="$(ffprobe -v error -count_frames -select_streams v:0 -show_entries \
    stream=codec_name,width,height,pix_fmt,r_frame_rate,nb_read_frames -of csv=p=0 "$avi")"
[ "$probe" = "rawvideo,64,48,bgr24,10/1,5" ] || fail "$avi: ffprobe reads $probe"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
ffmpeg -v error -y -i "$avi" -f image2 -pix_fmt rgb24 "$work/avi%03d.ppm" || fail "ffmpeg cannot decode $avi"
first=$(ae "$work/avi001.ppm" "$dir/movie_source.bmp")
last=$(ae "$work/avi005.ppm" "$dir/movie_target.bmp")
[ "$first" = 0 ] || fail "the AVI's first frame differs from the source in $first pixels"
[ "$last" = 0 ] || fail "the AVI's last frame differs from the target in $last pixels"
[ ! -e "$dir/CANCELLED.avi" ] || fail "a cancelled compressor choice left a movie"
echo "AVI movie: rawvideo bgr24 64x48, 5 frames at 10/1, first = source, last = target"
