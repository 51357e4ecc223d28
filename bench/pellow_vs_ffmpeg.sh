#!/usr/bin/env bash
# Compares pellow with ffmpeg writing the same kind of SWF (JPEG frames
# copied as they are) from 100 JPEG frames of 640x480.
# Timing: pellow inside its process (pellow_bench). ffmpeg as a whole
# process with its start-up taken off: its start-up is most of its time, so
# it is measured by the difference between reading the 100 frames once and
# reading them 21 times over (-stream_loop 20) in one process, divided by 20.
# The two runs are taken in turn in the same run, so that both see the same
# load. Medians and bests of the runs, both sides.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# The work below happens in a scratch folder.
bench_runner "${1-}"
bench=$(realpath "$2")
runs=${3:-9}
frames=100

bench_workdir
cd "$work"

for i in $(seq 1 "$frames"); do
    # A different picture per frame, so that no encoder sees repeats.
    convert -size 640x480 "gradient:rgb($((i * 2)),90,200)-rgb(250,$((i * 2)),40)" \
        -rotate "$((i * 3))" -gravity center -extent 640x480 -quality 85 \
        "$(printf 'temp%03d.jpg' "$i")"
done

# Relative paths: they mean the same under Wine as natively.
out=$("${runner[@]}" "$bench" . "$runs" 640 480 | tr -d '\r')

loops=20
swf() { # extra passes over the frames
    ffmpeg -y -loglevel error -stream_loop "$1" -framerate 12 -i temp%03d.jpg -c:v copy -f swf out.swf
}
once=() many=()
for _ in $(seq 1 "$runs"); do
    once+=("$(best_us 1 swf 0)")
    many+=("$(best_us 1 swf "$loops")")
done

echo "frames $frames runs $runs"
for which in median best; do
    if [ "$which" = median ]; then pellow_ms=$(field pellow_ms <<< "$out"); else pellow_ms=$(field pellow_best_ms <<< "$out"); fi
    first=$(stat_us "$which" "${once[@]}")
    more=$(stat_us "$which" "${many[@]}")
    ffmpeg_ms=$(awk -v a="$more" -v b="$first" -v n="$loops" 'BEGIN { printf "%.2f", (a - b) / n / 1000 }')
    echo "$which: pellow_ms $pellow_ms (inside its process)"
    echo "$which: ffmpeg_ms $ffmpeg_ms (one pass $(net_ms "$first" 0) ms, $((loops + 1)) passes $(net_ms "$more" 0) ms in one process)"
    echo "$which: ratio_pellow_over_ffmpeg $(ratio "$pellow_ms" "$ffmpeg_ms")"
done
