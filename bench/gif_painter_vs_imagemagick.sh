#!/usr/bin/env bash
# The GIF module's own drawing (under Wine) against ImageMagick on one
# thread: a 300-frame 640 x 360 animation with transparent frames that ffmpeg
# writes, every frame rendered and composed by a painter (ImageMagick:
# -coalesce); and the thumbnails of 200 GIF files into a 120 x 100 box
# (ImageMagick: the first frame of each, -thumbnail 120x100).
# Timing: both sides as whole processes, one job each, less their start-up:
# the same job on an 8 x 8 file, in the same run.
# Usage: gif_painter_vs_imagemagick.sh "<wine runner>" <gif_painter_bench.exe>
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
runner=$1
bench=$2
bench_workdir

ffmpeg -loglevel error -f lavfi -i testsrc=size=640x360:rate=25 -frames:v 300 "$work/anim.gif"
mkdir "$work/thumbs"
for i in $(seq 1 10); do
    convert -seed "$i" -size 480x360 plasma: -colors 256 "$work/thumbs/p$i.gif"
done
for i in $(seq 11 200); do
    cp "$work/thumbs/p$(( (i - 1) % 10 + 1 )).gif" "$work/thumbs/p$i.gif"
done
make_tiny_inputs "$work"
ls "$work"/thumbs/*.gif > "$work/thumbs.list"
echo "$work/tiny.gif" > "$work/tiny.list"

runs=3
ours() { $runner "$bench" "$@"; }
check=$(ours compose "$work/anim.gif" | tr -d '\r')
made=$(ours thumbs "$work/thumbs.list" | tr -d '\r')
compose_ours=$(net_ms "$(best_us "$runs" ours compose "$work/anim.gif")" "$(best_us "$runs" ours compose "$work/tiny.gif")")
thumbs_ours=$(net_ms "$(best_us "$runs" ours thumbs "$work/thumbs.list")" "$(best_us "$runs" ours thumbs "$work/tiny.list")")

coalesce() { convert -limit thread 1 "$1" -coalesce null:; }
compose_im=$(net_ms "$(best_us "$runs" coalesce "$work/anim.gif")" "$(best_us "$runs" coalesce "$work/tiny.gif")")
firsts=()
while read -r f; do firsts+=("$f[0]"); done < "$work/thumbs.list"
thumbs_im_all() { convert -limit thread 1 "${firsts[@]}" -thumbnail 120x100 null:; }
thumbs_im_tiny() { convert -limit thread 1 "$work/tiny.gif[0]" -thumbnail 120x100 null:; }
thumbs_im=$(net_ms "$(best_us "$runs" thumbs_im_all)" "$(best_us "$runs" thumbs_im_tiny)")

echo "best of $runs (ms): whole processes under Wine and ImageMagick on one thread, each less its start-up on an 8 x 8 file"
printf '  %-46s %9s  %-34s %9s (ratio %s)\n' "render and compose $(field frames <<< "$check") frames 640x360" \
    "$compose_ours" "convert anim.gif -coalesce null:" "$compose_im" "$(ratio "$compose_ours" "$compose_im")"
printf '  %-46s %9s  %-34s %9s (ratio %s)\n' "thumbnails of 200 GIFs ($(field made <<< "$made") made)" \
    "$thumbs_ours" "convert x.gif[0] -thumbnail 120x100" "$thumbs_im" "$(ratio "$thumbs_ours" "$thumbs_im")"
echo "  (inside our process: compose $(field ms <<< "$check") ms, thumbnails $(field ms <<< "$made") ms)"
echo "(ratio = our time / the peer's; below 1 is faster)"
