#!/usr/bin/env bash
# Sets up the machine, builds the win64 flavour, registers Tagloom and starts
# Pictarine on the sample folder that the build makes. Uses the desktop's
# display when there is one, else a private Xvfb display.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

tools/setup.sh
cmake --preset win64 >/dev/null
cmake --build --preset win64

build=build/win64
samples="$build/samples"
program="$build/pictarine/browser/Pictarine.exe"
folder="$(cd "$samples" && pwd)"
tagloom="$(cd "$build/tagloom/com" && pwd)/Tagloom.dll"
# The desktop's own Wine, else the Wine runner of the tests with its prefix.
if [ -n "${DISPLAY:-}" ]; then
    run() { wine "$@"; }
else
    run() { tools/wine-run.sh "$build/wine" "$@"; }
fi
# The program takes Windows paths; winepath gives the Unix ones' (Z:\...).
windows_path() { run winepath -w "$1" | tr -d '\r'; }
# Tagloom, the EXIF server, is registered in the prefix as an installer
# registers it: without it the EXIF panel and badges stay empty.
run regsvr32 /s "$(windows_path "$tagloom")"
winfolder="$(windows_path "$folder")"
if [ -n "${DISPLAY:-}" ]; then
    exec wine "$program" "$winfolder"
fi
exec tools/wine-run.sh "$build/wine" "$program" "$winfolder"
