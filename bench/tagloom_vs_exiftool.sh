#!/usr/bin/env bash
# Compares Tagloom's Exif object with exiftool and exiv2 reading the EXIF of
# the same 500 JPEG files, each tool in one process.
# Usage: tagloom_vs_exiftool.sh "<runner prefix>" <tagloom_bench executable> <Tagloom.dll> [runs]
#   the runner prefix is e.g. "tools/wine-run.sh build/win64/wine".
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

bench_runner "${1-}"
bench=$(realpath "$2")
dll=$(realpath "$3")
runs=${4:-5}
files=500

bench_workdir
cd "$work"

# Camera-like files: some 40 tags, a thumbnail, a 640x480 picture each.
for i in $(seq 1 "$files"); do
    name=$(printf 'photo%03d.jpg' "$i")
    if [ "$i" -le 10 ]; then
        convert -size 640x480 "gradient:rgb($((i * 20)),90,200)-rgb(250,$((i * 9)),40)" -quality 85 "$name"
        convert "$name" -resize 160x120 thumb.jpg
        exiftool -q -q -overwrite_original -Make=Canon '-Model=Canon EOS 5D' -ExposureTime=1/$((i * 100)) \
            -FNumber=2.8 -ISO=400 -ExifIFD:Flash#=25 -FocalLength=50 -FocalLengthIn35mmFormat=75 \
            -ExposureProgram#=2 -MeteringMode#=5 -ColorSpace#=1 "-DateTimeOriginal=2024:01:02 03:04:$((i + 10))" \
            -Orientation#=1 -XResolution=300 -YResolution=300 -ResolutionUnit#=2 -WhiteBalance#=1 \
            -ExifVersion=0230 -ExposureCompensation=-1/3 -ApertureValue=2.8 -ShutterSpeedValue=1/$((i * 100)) \
            '-Software=Tagloom bench' '-Artist=A. Person' '-ComponentsConfiguration#=1 2 3 0' \
            -ExifImageWidth=640 -ExifImageHeight=480 -InteropIndex=R98 '-ThumbnailImage<=thumb.jpg' "$name"
    else
        cp "$(printf 'photo%03d.jpg' $(( (i - 1) % 10 + 1 )))" "$name"
    fi
done
rm -f thumb.jpg

time_tool() {
    local times=() start stop
    for _ in $(seq 1 "$runs"); do
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1 || true
        stop=$(date +%s%N)
        times+=("$(( (stop - start) / 1000 ))")
    done
    printf '%s\n' "${times[@]}" | median_ms
}

out=$("${runner[@]}" "$bench" "$dll" . "$runs")
tagloom_ms=$(echo "$out" | awk '/^tagloom_ms/ {print $2}')
exiftool_ms=$(time_tool exiftool -n -fast2 -q photo*.jpg)
exiv2_ms=$(time_tool exiv2 -pv photo*.jpg)

echo "files $files runs $runs"
echo "$out" | grep '^files' | sed 's/^/tagloom /'
echo "tagloom_ms $tagloom_ms (inside one process under Wine)"
echo "exiftool_ms $exiftool_ms (one process, start-up included)"
echo "exiv2_ms $exiv2_ms (one process, start-up included)"
awk -v t="$tagloom_ms" -v e="$exiftool_ms" -v x="$exiv2_ms" \
    'BEGIN {printf "ratio_tagloom_over_exiftool %.3f\nratio_tagloom_over_exiv2 %.3f\n", t / e, t / x}'
