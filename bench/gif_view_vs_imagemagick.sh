#!/usr/bin/env bash
# The browser's GIF work (under Wine) against ImageMagick on one thread:
# a 300-frame 640 x 360 animation with transparent frames that ffmpeg writes,
# decoded and composed frame by frame (ImageMagick: -coalesce), and the
# thumbnails of 200 GIF files (ImageMagick: the first frame, -thumbnail
# 120x100, one process per file as a folder's thumbnails need).
# Timing: ours inside its process (gif_view_bench); ImageMagick as whole
# processes writing nowhere, less their start-up on an 8 x 8 file.
# Usage: gif_view_vs_imagemagick.sh "<wine runner>" <gif_view_bench.exe>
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
ls "$work"/thumbs/*.gif > "$work/thumbs.list"
make_tiny_inputs "$work"

runs=3
ours=$($runner "$bench" "$work/anim.gif" "$work/thumbs.list" "$runs" | tr -d '\r')
coalesce() { convert -limit thread 1 "$1" -coalesce null:; }
compose=$(net_ms "$(best_us "$runs" coalesce "$work/anim.gif")" "$(best_us "$runs" coalesce "$work/tiny.gif")")
thumbs_im() { for f in "$work"/thumbs/*.gif; do convert -limit thread 1 "$f[0]" -thumbnail 120x100 null:; done; }
tiny_once=$(best_us "$runs" convert -limit thread 1 "$work/tiny.gif[0]" -thumbnail 120x100 null:)
thumbs=$(net_ms "$(best_us 1 thumbs_im)" "$((tiny_once * 200))")

echo "best of $runs (ms): ours under Wine; ImageMagick on one thread less its start-up on an 8 x 8 file"
printf '  %-44s %9s  %-34s %9s (ratio %s)\n' "decode and compose $(field frames <<< "$ours") frames 640x360" \
    "$(field compose <<< "$ours")" "convert anim.gif -coalesce null:" "$compose" \
    "$(ratio "$(field compose <<< "$ours")" "$compose")"
printf '  %-44s %9s  %-34s %9s (ratio %s)\n' "thumbnails of 200 GIFs ($(field thumbnails_made <<< "$ours") made)" \
    "$(field thumbnails <<< "$ours")" "convert x.gif[0] -thumbnail 120x100" "$thumbs" \
    "$(ratio "$(field thumbnails <<< "$ours")" "$thumbs")"
echo "(ratio = our time / the peer's; below 1 is faster)"
