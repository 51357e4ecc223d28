#!/usr/bin/env bash
# Sets up the machine, builds the win64 flavour and starts Pictarine on the
# sample folder that the build makes. Uses the desktop's display when there is
# one, else a private Xvfb display.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

tools/setup.sh
cmake --preset win64 >/dev/null
cmake --build --preset win64

build=build/win64
samples="$build/samples"
program="$build/pictarine/browser/Pictarine.exe"
folder="$(cd "$samples" && pwd)"
# The program takes a Windows path; winepath gives the Unix one's (Z:\...).
if [ -n "${DISPLAY:-}" ]; then
    exec wine "$program" "$(wine winepath -w "$folder" | tr -d '\r')"
fi
winfolder="$(tools/wine-run.sh "$build/wine" winepath -w "$folder" | tr -d '\r')"
exec tools/wine-run.sh "$build/wine" "$program" "$winfolder"
