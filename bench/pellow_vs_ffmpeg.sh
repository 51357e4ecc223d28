#!/usr/bin/env bash
# Compares pellow with ffmpeg writing the same kind of SWF (JPEG frames
# copied as they are) from 100 JPEG frames of 640x480.
# Timing: pellow inside its process (pellow_bench); ffmpeg as a whole
# process with its start-up subtracted, that is the same command on a single
# 8 x 8 frame, measured in the same run. Both sides are medians of the runs.
# Usage: pellow_vs_ffmpeg.sh "<runner prefix>" <pellow_bench executable> [runs]
#   the runner prefix is empty for a native build, e.g. "wine" or
#   "tools/wine-run.sh build/win64/wine" for the Windows build.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# The work below happens in a scratch folder.
bench_runner "${1-}"
bench=$(realpath "$2")
runs=${3:-5}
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
pellow_ms=$("${runner[@]}" "$bench" . "$runs" 640 480 | tr -d '\r' | field pellow_ms)

make_tiny_inputs "$work"
mkdir tiny
cp tiny.jpg tiny/temp001.jpg
swf() { # folder: one SWF from its temp%03d.jpg frames
    ffmpeg -y -loglevel error -framerate 12 -i "$1/temp%03d.jpg" -c:v copy -f swf "$1/out.swf"
}
ffmpeg_us=$(median_us "$runs" swf .)
startup_us=$(median_us "$runs" swf tiny)
ffmpeg_ms=$(net_ms "$ffmpeg_us" "$startup_us")

echo "frames $frames runs $runs"
echo "pellow_ms $pellow_ms (inside its process)"
echo "ffmpeg_ms $ffmpeg_ms (whole process $(net_ms "$ffmpeg_us" 0) ms less its start-up $(net_ms "$startup_us" 0) ms on one tiny frame)"
echo "ratio_pellow_over_ffmpeg $(ratio "$pellow_ms" "$ffmpeg_ms")"
