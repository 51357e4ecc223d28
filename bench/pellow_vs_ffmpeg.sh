#!/usr/bin/env bash
# Compares pellow with ffmpeg writing the same kind of SWF (JPEG frames
# copied as they are) from 100 JPEG frames of 640x480.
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
pellow_ms=$("${runner[@]}" "$bench" . "$runs" 640 480 | awk '/^pellow_ms/ {print $2}')

times=()
for _ in $(seq 1 "$runs"); do
    start=$(date +%s%N)
    ffmpeg -y -loglevel error -framerate 12 -i temp%03d.jpg -c:v copy -f swf out.swf
    stop=$(date +%s%N)
    times+=("$(( (stop - start) / 1000 ))")
done
ffmpeg_ms=$(printf '%s\n' "${times[@]}" | median_ms)

echo "frames $frames runs $runs"
echo "pellow_ms $pellow_ms"
echo "ffmpeg_ms $ffmpeg_ms"
awk -v p="$pellow_ms" -v f="$ffmpeg_ms" 'BEGIN {printf "ratio_pellow_over_ffmpeg %.2f\n", p / f}'
