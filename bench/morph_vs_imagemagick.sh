#!/usr/bin/env bash
# The morph engine against ImageMagick on the same images and control points:
# our fit and three passes for the middle frame of a cross-fade morph, against
# ImageMagick's control-point warp (-distort Shepards) of both images plus a
# 50 % blend. Both on one core.
# Timing: ours inside its process (morph_bench, best of the repeats);
# ImageMagick as a whole process, best of 3, less its start-up: the same
# command on two 8 x 8 pictures with one point, in the same run.
#   bench/morph_vs_imagemagick.sh "<wine runner>" <morph_bench.exe>
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
runner=$1
bench=$2
repeats=${MORPH_BENCH_REPEATS:-5}
bench_workdir
export MAGICK_THREAD_LIMIT=1

make_tiny_inputs "$work"
startup=$(best_us 3 convert -limit thread 1 "$work/tiny.ppm" -distort Shepards "1,1 2,2" \
    \( "$work/tiny.ppm" -distort Shepards "2,2 1,1" \) -compose blend -define compose:args=50 -composite "$work/peer.ppm")

printf '%-9s %6s %8s %9s %10s %8s %9s %10s %7s\n' size points fit_ms coarse_ms medium_ms fine_ms frame_ms magick_ms ratio
for size in 640x480 1024x768; do
    w=${size%x*}
    h=${size#*x}
    convert -seed 11 -size "$size" plasma:red-blue -depth 8 "$work/source.ppm"
    convert -seed 12 -size "$size" plasma:green-yellow -depth 8 "$work/target.ppm"
    for n in 10 100 1000; do
        # Deterministic pairs: a source point and a target point up to 40 px away.
        awk -v n="$n" -v w="$w" -v h="$h" 'BEGIN {
            srand(n);
            for (i = 0; i < n; i++) {
                sx = int(rand() * w); sy = int(rand() * h);
                tx = sx + int(rand() * 81) - 40; ty = sy + int(rand() * 81) - 40;
                if (tx < 0) tx = 0; if (tx >= w) tx = w - 1;
                if (ty < 0) ty = 0; if (ty >= h) ty = h - 1;
                print sx, sy, tx, ty;
            }
        }' > "$work/points.txt"
        # The peer moves each image's points to the middle points.
        src_args=$(awk '{ printf "%s,%s %s,%s ", $1, $2, ($1 + $3) / 2, ($2 + $4) / 2 }' "$work/points.txt")
        tgt_args=$(awk '{ printf "%s,%s %s,%s ", $3, $4, ($1 + $3) / 2, ($2 + $4) / 2 }' "$work/points.txt")

        ours=$($runner "$bench" "$work/source.ppm" "$work/target.ppm" "$work/points.txt" "$repeats")
        best=$(net_ms "$(best_us 3 convert -limit thread 1 "$work/source.ppm" -distort Shepards "$src_args" \
            \( "$work/target.ppm" -distort Shepards "$tgt_args" \) \
            -compose blend -define compose:args=50 -composite "$work/peer.ppm")" "$startup")
        value_of() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" <<<"$ours"; }
        frame=$(value_of frame_ms)
        printf '%-9s %6s %8s %9s %10s %8s %9s %10s %7.1f\n' "$size" "$n" "$(value_of fit_ms)" "$(value_of coarse_ms)" \
            "$(value_of medium_ms)" "$(value_of fine_ms)" "$frame" "$best" "$(ratio "$best" "$frame")"
    done
done
echo "ratio = ImageMagick time / our frame time (fit + three passes); ImageMagick's start-up ($(net_ms "$startup" 0) ms"
echo "on 8 x 8 pictures) is subtracted; its time still includes reading and writing the two small pictures."
