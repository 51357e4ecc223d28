#!/usr/bin/env bash
# Builds the win64 flavour and runs the benchmarks, each against a peer tool
# doing the same job on the same input in the same run.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

tools/setup.sh
cmake --preset win64 >/dev/null
cmake --build --preset win64

build="$(pwd)/build/win64"
runner="$(pwd)/tools/wine-run.sh $build/wine"
tools/wine-run.sh "$build/wine" --start
trap 'tools/wine-run.sh "$build/wine" --stop' EXIT

echo "== pellow: SWF from 100 JPEG frames, against ffmpeg"
bash bench/pellow_vs_ffmpeg.sh "$runner" "$build/bench/pellow_bench.exe"

echo "== JPEG: decoding a 12 MP photo, against djpeg"
bash bench/jpeg_vs_djpeg.sh "$runner" "$build/bench/jpeg_bench.exe"
