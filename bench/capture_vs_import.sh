#!/usr/bin/env bash
# A capture of the whole 1280 x 1024 screen saved as a 24-bit BMP file:
# CaptureDesktop under Wine against ImageMagick's `import -window root` on
# the same Xvfb display. Ours is timed inside its process, best of five (the
# copy alone is printed beside it); import as one process each, best of five,
# less its start-up: the same command grabbing an 8 x 8 window of its own
# (`display` showing an 8 x 8 picture), in the same run.
# Usage: capture_vs_import.sh "<wine runner>" <capture_bench.exe>
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
bench_runner "$1"
bench=$(realpath "$2")
# The runner is "wine-run.sh STATE": the display is the state's.
state=${runner[1]}
bench_workdir
make_tiny_inputs "$work"
mkdir "$work/captures"

ours=$("${runner[@]}" "$bench" "$(windows_path "${runner[*]}" "$work/captures")" | tr -d '\r')
display=$(cat "$state/display")
export DISPLAY=$display

grab() { # window
    import -window "$1" -type TrueColor "BMP3:$work/import.bmp" 2>/dev/null
}
display -geometry +0+0 "$work/tiny.png" &
viewer=$!
trap 'kill $viewer 2>/dev/null || true; rm -rf "$work"' EXIT
tiny=""
for _ in $(seq 1 100); do
    tiny=$(xdotool search --onlyvisible --name "tiny\.png" 2>/dev/null | head -1 || true)
    [ -n "$tiny" ] && break
    sleep 0.1
done
[ -n "$tiny" ] || { echo "no window of display within 10 s" >&2; exit 1; }
startup_us=$(best_us 5 grab "$tiny")
import_ms=$(net_ms "$(best_us 5 grab root)" "$startup_us")
size=$(identify -format '%wx%h, %[bit-depth] bits a channel' "$work/import.bmp" 2>/dev/null || true)

ours_ms=$(field capture_bmp_ms <<< "$ours")
echo "Whole screen ($(field screen <<< "$ours")) saved as a BMP file, ms (load average $(cut -d' ' -f1-3 /proc/loadavg)):"
echo "  CaptureDesktop             $ours_ms   (the copy alone $(field copy_ms <<< "$ours"))"
echo "  import -window root        $import_ms   (less its start-up; its file $size)"
echo "  ours / import $(ratio "$ours_ms" "$import_ms"), target <= 1.0"
