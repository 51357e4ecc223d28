#!/usr/bin/env bash
# Reads back with ImageMagick, ffprobe and ffmpeg the movies that
# movie_output_test wrote, against the frames they must show (refNNN.ppm).
#   check_movies.sh DIR
set -uo pipefail
cd "$1" || exit 1
status=0
fail() { echo "$*"; status=1; }
frames=5

ref_rgb() { convert "ref$(printf %03d "$1").ppm" -depth 8 rgb:-; }

# BMP sequence: every file is its frame, the first the source, the last the target.
for i in $(seq 1 $frames); do
    f="BMPSEQ/render$(printf %03d "$i").bmp"
    cmp -s <(convert "$f" -depth 8 rgb:-) <(ref_rgb "$i") || fail "$f: pixels differ"
done

# AVI: raw bgr24 frames at 10/1, each equal to its BMP file.
probe="$(ffprobe -v error -count_frames -select_streams v:0 -show_entries \
    stream=codec_name,pix_fmt,width,height,r_frame_rate,nb_read_frames -of csv=p=0 movie.avi)"
[ "$probe" = "rawvideo,64,48,bgr24,10/1,5" ] || fail "movie.avi: ffprobe reads $probe"
ffmpeg -v error -y -i movie.avi -f image2 -pix_fmt rgb24 avi%03d.ppm || fail "movie.avi: ffmpeg cannot decode it"
for i in $(seq 1 $frames); do
    n="$(printf %03d "$i")"
    cmp -s <(convert "avi$n.ppm" -depth 8 rgb:-) <(convert "BMPSEQ/render$n.bmp" -depth 8 rgb:-) ||
        fail "movie.avi: frame $i differs from render$n.bmp"
done
# The movie made after Video for Windows' own dialog: the same frames.
probe="$(ffprobe -v error -count_frames -select_streams v:0 -show_entries \
    stream=codec_name,pix_fmt,width,height,r_frame_rate,nb_read_frames -of csv=p=0 dialog.avi)"
[ "$probe" = "rawvideo,64,48,bgr24,10/1,5" ] || fail "dialog.avi: ffprobe reads $probe"
# A movie stopped after two frames keeps them.
probe="$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 stopped.avi)"
[ "$probe" = "2" ] || fail "stopped.avi: ffprobe reads $probe frames"

# GIF movie: 5 frames of 10 hundredths (5 frames at 10 fps), looping forever, each exact.
[ "$(identify -format '%T ' movie.gif)" = "10 10 10 10 10 " ] || fail "movie.gif: delays $(identify -format '%T ' movie.gif)"
# Read whole before grep looks, so an early match cannot cut identify off.
verbose="$(identify -verbose 'movie.gif[0]')"
grep -q "Iterations: 0" <<< "$verbose" || fail "movie.gif: does not loop forever"
probe="$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=width,height,nb_read_frames -of csv=p=0 movie.gif)"
[ "$probe" = "64,48,5" ] || fail "movie.gif: ffprobe reads $probe"
for i in $(seq 1 $frames); do
    cmp -s <(convert "movie.gif[$((i - 1))]" -depth 8 rgb:-) <(ref_rgb "$i") || fail "movie.gif: frame $i differs"
done

# GIF sequence: 8-bit palette images of at most 256 colours, each exact.
for i in $(seq 1 $frames); do
    f="GIFSEQ/render$(printf %03d "$i").gif"
    read -r depth colours type <<< "$(identify -format '%z %k %[type]' "$f")"
    [ "$depth" = 8 ] && [ "$colours" -le 256 ] || fail "$f: depth $depth, $colours colours, $type"
    cmp -s <(convert "$f" -depth 8 rgb:-) <(ref_rgb "$i") || fail "$f: pixels differ"
done

# JPEG sequence: quality 75, and above 30 dB against the BMP frames.
for i in $(seq 1 $frames); do
    n="$(printf %03d "$i")"
    f="JPGSEQ/render$n.jpg"
    [ "$(identify -format '%Q' "$f")" = 75 ] || fail "$f: quality $(identify -format '%Q' "$f")"
    psnr="$(compare -metric PSNR "$f" "BMPSEQ/render$n.bmp" null: 2>&1)"
    awk -v p="$psnr" 'BEGIN { exit !(p == "inf" || p + 0 > 30) }' || fail "$f: PSNR $psnr dB"
done

# SWF: pellow's movie of the five frames at their size.
probe="$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=width,height,nb_read_frames -of csv=p=0 movie.swf)"
[ "$probe" = "64,48,5" ] || fail "movie.swf: ffprobe reads $probe"

# The same movies in a folder named in Latin-1 and Chinese with spaces, below
# a hidden one, under names outside ASCII: the same frames.
uni=".hidden dir/Été 图片"
for kind in avi gif swf; do
    movie="$uni/Clip été 图.$kind"
    probe="$(ffprobe -v error -count_frames -select_streams v:0 -show_entries \
        stream=width,height,nb_read_frames -of csv=p=0 "$movie")"
    [ "$probe" = "64,48,5" ] || fail "$movie: ffprobe reads $probe"
done
ffmpeg -v error -y -i "$uni/Clip été 图.avi" -f image2 -pix_fmt rgb24 uni_avi%03d.ppm ||
    fail "$uni/Clip été 图.avi: ffmpeg cannot decode it"
for i in $(seq 1 $frames); do
    n="$(printf %03d "$i")"
    cmp -s <(convert "uni_avi$n.ppm" -depth 8 rgb:-) <(ref_rgb "$i") || fail "$uni/Clip été 图.avi: frame $i differs"
    cmp -s <(convert "$uni/Clip été 图.gif[$((i - 1))]" -depth 8 rgb:-) <(ref_rgb "$i") ||
        fail "$uni/Clip été 图.gif: frame $i differs"
    for kind in BMP GIF; do
        f="$uni/Séquence 图 $kind/render$n.${kind,,}"
        cmp -s <(convert "$f" -depth 8 rgb:-) <(ref_rgb "$i") || fail "$f: pixels differ"
    done
    f="$uni/Séquence 图 JPG/render$n.jpg"
    [ "$(identify -format '%Q' "$f")" = 75 ] || fail "$f: not a JPEG of quality 75"
done

# Nothing half-written is left.
leftovers="$(find . -name '*.saving' -o -name '*.saving.avi' -o -name '*.rookwell' -o -name 'temp[0-9]*')"
[ -z "$leftovers" ] || fail "temporary files left: $leftovers"

[ "$status" = 0 ] && echo "all movies read back as written"
exit "$status"
