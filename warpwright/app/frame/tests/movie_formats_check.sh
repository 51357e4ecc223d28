#!/usr/bin/env bash
# Reads back what the main frame's movie test wrote in the other formats:
# the GIF movie, the GIF and JPEG sequences and the SWF movie of a 64 x 48
# project of 5 frames at 10 per second, against its BMP sequence.
#   movie_formats_check.sh DIR   (the oracle folder's movie_formats)
set -euo pipefail
# The real ImageMagick 6; a stand-in named "convert" may shadow it on PATH.
convert=/usr/bin/convert-im6.q16
compare=/usr/bin/compare-im6.q16
identify=/usr/bin/identify-im6.q16
cd "$1"
frames=5
status=0
fail() { echo "FAIL: $*" >&2; status=1; }
n() { printf %03d "$1"; }
rgb() { "$convert" "$1" -depth 8 rgb:-; }
psnr() { "$compare" -metric PSNR "$1" "$2" null: 2>&1 || true; }
ae() { "$compare" -metric AE "$1" "$2" null: 2>&1 || true; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for i in $(seq 1 $frames); do
    [ -f "MOVIE_BMP/render$(n "$i").bmp" ] || { echo "FAIL: no BMP frame $i" >&2; exit 1; }
done

# GIF movie: 5 frames of 64 x 48 to ImageMagick and ffprobe, each shown for
# 10 hundredths (10 per second), looping forever, and each frame the same
# picture as the GIF sequence's file (the same reduction of the same frame).
gif=MOVIE_GIF.gif
count="$("$identify" "$gif" | wc -l)"
[ "$count" = $frames ] || fail "$gif: ImageMagick counts $count frames"
delays="$("$identify" -format '%T ' "$gif")"
[ "$delays" = "10 10 10 10 10 " ] || fail "$gif: delays $delays"
verbose="$("$identify" -verbose "$gif[0]")"
grep -q "Iterations: 0" <<< "$verbose" || fail "$gif: does not loop forever"
probe="$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=width,height,nb_read_frames \
    -of csv=p=0 "$gif")"
[ "$probe" = "64,48,$frames" ] || fail "$gif: ffprobe reads $probe"
for i in $(seq 1 $frames); do
    cmp -s <(rgb "$gif[$((i - 1))]") <(rgb "MOVIE_GIF_SEQ/render$(n "$i").gif") ||
        fail "$gif: frame $i differs from the GIF sequence's"
done
echo "GIF movie: $count frames of 64x48, delays $delays, looping"

# GIF sequence: 8-bit palette images of at most 256 colours. Their pictures
# are as close to the BMP frames as ImageMagick's own reduction to 256
# colours comes, within 2 dB; the target (48 colours) is kept exactly.
for i in $(seq 1 $frames); do
    f="MOVIE_GIF_SEQ/render$(n "$i").gif"
    bmp="MOVIE_BMP/render$(n "$i").bmp"
    read -r depth colours type size <<< "$("$identify" -format '%z %k %[type] %wx%h' "$f")"
    { [ "$depth" = 8 ] && [ "$colours" -le 256 ] && [ "$type" = Palette ] && [ "$size" = 64x48 ]; } ||
        fail "$f: depth $depth, $colours colours, type $type, $size"
    "$convert" "$bmp" +dither -colors 256 "$work/reduced.gif"
    ours="$(psnr "$f" "$bmp")"
    theirs="$(psnr "$work/reduced.gif" "$bmp")"
    awk -v o="$ours" -v t="$theirs" 'BEGIN { exit !(o == "inf" || (t != "inf" && o + 2 >= t + 0)) }' ||
        fail "$f: PSNR $ours dB, ImageMagick's reduction $theirs dB"
    echo "$f: $colours colours, PSNR $ours dB (ImageMagick's 256 colours: $theirs dB)"
done
[ "$(ae MOVIE_GIF_SEQ/render005.gif ../movie_target.bmp)" = 0 ] ||
    fail "the last GIF frame differs from the target, which has fewer than 256 colours"

# JPEG sequence: quality 75, and as close to the BMP frames as libjpeg's own
# cjpeg comes at quality 75 (within 0.5 dB). Above 30 dB where that encoder
# gets there: the source's plasma keeps any quality-75 encoding near 28 dB.
for i in $(seq 1 $frames); do
    f="MOVIE_JPG/render$(n "$i").jpg"
    bmp="MOVIE_BMP/render$(n "$i").bmp"
    quality="$("$identify" -format '%Q' "$f")"
    [ "$quality" = 75 ] || fail "$f: quality $quality"
    cjpeg -quality 75 "$bmp" > "$work/reference.jpg" || fail "cjpeg cannot encode $bmp"
    ours="$(psnr "$f" "$bmp")"
    theirs="$(psnr "$work/reference.jpg" "$bmp")"
    awk -v o="$ours" -v t="$theirs" 'BEGIN { exit !(o == "inf" || (t != "inf" && o + 0.5 >= t + 0)) }' ||
        fail "$f: PSNR $ours dB, cjpeg's $theirs dB"
    awk -v o="$ours" -v t="$theirs" 'BEGIN { exit !(o == "inf" || o + 0 > 30 || t + 0 <= 30) }' ||
        fail "$f: PSNR $ours dB, not above 30 dB"
    echo "$f: quality $quality, PSNR $ours dB (cjpeg at 75: $theirs dB)"
done

# SWF: pellow's movie of the five frames at the project's size and rate,
# each frame nearest to the JPEG sequence's frame of its number.
swf=MOVIE_SWF.SWF
probe="$(ffprobe -v error -count_frames -select_streams v:0 -show_entries \
    stream=width,height,r_frame_rate,nb_read_frames -of csv=p=0 "$swf")"
[ "$probe" = "64,48,10/1,$frames" ] || fail "$swf: ffprobe reads $probe"
ffmpeg -v error -y -i "$swf" -f image2 -pix_fmt rgb24 "$work/swf%03d.ppm" || fail "ffmpeg cannot decode $swf"
for i in $(seq 1 $frames); do
    best=0 bestPsnr=-1
    for j in $(seq 1 $frames); do
        p="$(psnr "$work/swf$(n "$i").ppm" "MOVIE_JPG/render$(n "$j").jpg")"
        [ "$p" = inf ] && p=1000
        if awk -v p="$p" -v b="$bestPsnr" 'BEGIN { exit !(p + 0 > b + 0) }'; then best=$j bestPsnr=$p; fi
    done
    [ "$best" = "$i" ] || fail "$swf: frame $i looks most like JPEG frame $best"
done
echo "SWF movie: ffprobe reads $probe, frames in order"

exit "$status"
