#!/usr/bin/env bash
# The morph engine against ImageMagick on the same images and control points.
# One frame: our fit and three passes for the middle frame of a cross-fade
# morph, against ImageMagick's control-point warp (-distort Shepards) of both
# images plus a 50 % blend. Both on one core; ours also on every core
# (all_cores_ms, the frame's fit and passes with the rows split across cores).
# The same frame of two 4000 x 3000 pictures with 100 pairs, ours on one core
# and on all, with their ratio.
# Timing: ours inside its process (morph_bench, best of the repeats);
# ImageMagick as a whole process, best of 3, less its start-up: the same
# command on two 8 x 8 pictures with one point, in the same run.
# Whole movies: 30 frames at 1024 x 768 with 100 point pairs, as an
# uncompressed AVI file and as an animated GIF. Ours is movie_bench under
# Wine, which loads the two BMP images and the points, renders every frame
# with the engine and writes it through the movie output (the GIF joined by
# rookwell). The peer warps and blends every frame with ImageMagick on one
# thread, then ffmpeg joins the frames into a rawvideo AVI and into a GIF with
# a palette per frame (palettegen, paletteuse without dithering, as ours).
# Both sides are timed as whole processes, start-up included, best of
# MORPH_MOVIE_REPEATS (default 2); the peer's movie is its frame run plus the
# ffmpeg run for that format. Every movie must read back in ffprobe as 30
# frames of 1024 x 768.
#   bench/morph_vs_imagemagick.sh "<wine runner>" <morph_bench.exe> <movie_bench.exe>
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
runner=$1
bench=$2
movie_bench=$3
repeats=${MORPH_BENCH_REPEATS:-5}
movie_repeats=${MORPH_MOVIE_REPEATS:-2}
bench_workdir
export MAGICK_THREAD_LIMIT=1

# Deterministic pairs: N source points, each with a target point up to 40 px
# away, inside a W x H picture.
#   write_points N W H FILE
write_points() {
    awk -v n="$1" -v w="$2" -v h="$3" 'BEGIN {
        srand(n);
        for (i = 0; i < n; i++) {
            sx = int(rand() * w); sy = int(rand() * h);
            tx = sx + int(rand() * 81) - 40; ty = sy + int(rand() * 81) - 40;
            if (tx < 0) tx = 0; if (tx >= w) tx = w - 1;
            if (ty < 0) ty = 0; if (ty >= h) ty = h - 1;
            print sx, sy, tx, ty;
        }
    }' > "$4"
}

make_tiny_inputs "$work"
startup=$(best_us 3 convert -limit thread 1 "$work/tiny.ppm" -distort Shepards "1,1 2,2" \
    \( "$work/tiny.ppm" -distort Shepards "2,2 1,1" \) -compose blend -define compose:args=50 -composite "$work/peer.ppm")

printf '%-9s %6s %8s %9s %10s %8s %9s %10s %7s %12s %6s %8s\n' size points fit_ms coarse_ms medium_ms fine_ms frame_ms magick_ms ratio \
    all_cores_ms cores speedup
# A figure from a line of our bench: value_of NAME [LINE], the line $ours by default.
value_of() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" <<<"${2:-$ours}"; }
for size in 640x480 1024x768; do
    w=${size%x*}
    h=${size#*x}
    convert -seed 11 -size "$size" plasma:red-blue -depth 8 "$work/source.ppm"
    convert -seed 12 -size "$size" plasma:green-yellow -depth 8 "$work/target.ppm"
    for n in 10 100 1000; do
        write_points "$n" "$w" "$h" "$work/points.txt"
        # The peer moves each image's points to the middle points.
        src_args=$(awk '{ printf "%s,%s %s,%s ", $1, $2, ($1 + $3) / 2, ($2 + $4) / 2 }' "$work/points.txt")
        tgt_args=$(awk '{ printf "%s,%s %s,%s ", $3, $4, ($1 + $3) / 2, ($2 + $4) / 2 }' "$work/points.txt")

        ours=$($runner "$bench" "$work/source.ppm" "$work/target.ppm" "$work/points.txt" "$repeats" 1)
        all=$($runner "$bench" "$work/source.ppm" "$work/target.ppm" "$work/points.txt" "$repeats" 0)
        best=$(net_ms "$(best_us 3 convert -limit thread 1 "$work/source.ppm" -distort Shepards "$src_args" \
            \( "$work/target.ppm" -distort Shepards "$tgt_args" \) \
            -compose blend -define compose:args=50 -composite "$work/peer.ppm")" "$startup")
        frame=$(value_of frame_ms)
        printf '%-9s %6s %8s %9s %10s %8s %9s %10s %7.1f %12s %6s %8s\n' "$size" "$n" "$(value_of fit_ms)" "$(value_of coarse_ms)" \
            "$(value_of medium_ms)" "$(value_of fine_ms)" "$frame" "$best" "$(ratio "$best" "$frame")" \
            "$(value_of frame_ms "$all")" "$(value_of threads "$all")" "$(ratio "$frame" "$(value_of frame_ms "$all")")"
    done
done
echo "ratio = ImageMagick time / our frame time (fit + three passes); ImageMagick's start-up ($(net_ms "$startup" 0) ms"
echo "on 8 x 8 pictures) is subtracted; its time still includes reading and writing the two small pictures."
echo "all_cores_ms = our frame with the rows split across the cores (threads used in the cores column);"
echo "speedup = our one-core frame / our all-cores frame."

# ---- one frame of two photo-sized pictures, one core against all
w=4000
h=3000
convert -seed 11 -size ${w}x${h} plasma:red-blue -depth 8 "$work/source.ppm"
convert -seed 12 -size ${w}x${h} plasma:green-yellow -depth 8 "$work/target.ppm"
write_points 100 "$w" "$h" "$work/points.txt"
big_repeats=${MORPH_BIG_REPEATS:-3}
one=$($runner "$bench" "$work/source.ppm" "$work/target.ppm" "$work/points.txt" "$big_repeats" 1)
all=$($runner "$bench" "$work/source.ppm" "$work/target.ppm" "$work/points.txt" "$big_repeats" 0)
echo
echo "one frame of two ${w}x$h pictures, 100 point pairs (fit and three passes, best of $big_repeats, ms)"
printf '%-9s %6s %10s %12s %6s %8s\n' size points one_core_ms all_cores_ms cores speedup
printf '%-9s %6s %10s %12s %6s %8s\n' "${w}x$h" 100 "$(value_of frame_ms "$one")" "$(value_of frame_ms "$all")" \
    "$(value_of threads "$all")" "$(ratio "$(value_of frame_ms "$one")" "$(value_of frame_ms "$all")")"
echo "speedup = one core / all cores, both timed inside the same program under the same runner."

# ---- whole movies
frames=30
fps=25
w=1024
h=768
convert -seed 11 -size ${w}x${h} plasma:red-blue -depth 8 "$work/source.ppm"
convert -seed 12 -size ${w}x${h} plasma:green-yellow -depth 8 "$work/target.ppm"
convert "$work/source.ppm" -type TrueColor BMP3:"$work/source.bmp"
convert "$work/target.ppm" -type TrueColor BMP3:"$work/target.bmp"
write_points 100 "$w" "$h" "$work/points.txt"

our_movie() { # avi|gif
    $runner "$movie_bench" "$work/source.bmp" "$work/target.bmp" "$work/points.txt" "$1" "$work/ours.$1" \
        "$frames" "$fps"
}
# Frame i lies at (i - 1) x 100 / (frames - 1) between source and target: each
# image's points move that far towards the other's, and the target is
# blended in by as many percent.
peer_frames() {
    local i p src_args tgt_args
    mkdir -p "$work/peer"
    for i in $(seq 1 "$frames"); do
        p=$(( (i - 1) * 100 / (frames - 1) ))
        src_args=$(awk -v p="$p" '{ printf "%s,%s %s,%s ", $1, $2, $1 + ($3 - $1) * p / 100, $2 + ($4 - $2) * p / 100 }' \
            "$work/points.txt")
        tgt_args=$(awk -v p="$p" '{ printf "%s,%s %s,%s ", $3, $4, $1 + ($3 - $1) * p / 100, $2 + ($4 - $2) * p / 100 }' \
            "$work/points.txt")
        convert -limit thread 1 "$work/source.ppm" -distort Shepards "$src_args" \
            \( "$work/target.ppm" -distort Shepards "$tgt_args" \) \
            -compose blend -define compose:args="$p" -composite "$work/peer/frame$(printf %03d "$i").ppm"
    done
}
peer_avi() {
    ffmpeg -y -v error -threads 1 -framerate "$fps" -i "$work/peer/frame%03d.ppm" -c:v rawvideo -pix_fmt bgr24 \
        "$work/peer.avi"
}
peer_gif() {
    ffmpeg -y -v error -threads 1 -framerate "$fps" -i "$work/peer/frame%03d.ppm" -filter_complex \
        "split[a][b];[a]palettegen=stats_mode=single[p];[b][p]paletteuse=new=1:dither=none" "$work/peer.gif"
}
# Fails the run unless ffprobe reads FILE as the movie's frames at its size.
check_movie() {
    local probe
    probe=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=width,height,nb_read_frames \
        -of csv=p=0 "$1")
    if [ "$probe" != "$w,$h,$frames" ]; then
        echo "$(basename "$1"): ffprobe reads $probe, not $w,$h,$frames" >&2
        return 1
    fi
}

ours_avi=$(best_us "$movie_repeats" our_movie avi)
ours_gif=$(best_us "$movie_repeats" our_movie gif)
peer_render=$(best_us "$movie_repeats" peer_frames)
peer_avi_us=$(best_us "$movie_repeats" peer_avi)
peer_gif_us=$(best_us "$movie_repeats" peer_gif)
for movie in ours.avi ours.gif peer.avi peer.gif; do
    check_movie "$work/$movie"
done

secs() { awk -v us="$1" 'BEGIN { printf "%.2f", us / 1e6 }'; }
echo
echo "movie: $frames frames at ${w}x$h, 100 point pairs; whole processes, best of $movie_repeats (s)"
printf '%-6s %8s %10s %10s %10s %7s\n' format ours magick_s ffmpeg_s peer_s ratio
for format in avi gif; do
    if [ "$format" = avi ]; then ours=$ours_avi; join=$peer_avi_us; else ours=$ours_gif; join=$peer_gif_us; fi
    peer=$((peer_render + join))
    printf '%-6s %8s %10s %10s %10s %7s\n' "$format" "$(secs "$ours")" "$(secs "$peer_render")" "$(secs "$join")" \
        "$(secs "$peer")" "$(ratio "$peer" "$ours")"
done
echo "ratio = the peer's movie (ImageMagick's frames + ffmpeg's join) / ours; all four movies read back in"
echo "ffprobe as $frames frames of ${w}x$h."
