#!/usr/bin/env bash
# Compares Tagloom's Exif object with exiftool and exiv2 reading the EXIF of
# the same 500 JPEG files, each tool in one process.
# Timing: ours inside its process (tagloom_bench: ReadImage and the three
# arrays per file, as the browser asks for them); exiftool and exiv2 as one
# process each over the 500 files, less their start-up: the same command on
# one 8 x 8 JPEG, in the same run. Medians and bests of the runs, both sides.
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

make_tiny_inputs "$work"
# Each tool over the 500 files and over the tiny file, interleaved, so that
# both see the same load on the machine.
declare -A all one
for tool in exiftool exiv2; do all[$tool]=""; one[$tool]=""; done
run_tool() { # tool files...
    local tool=$1
    shift
    case $tool in
        exiftool) exiftool -n -fast2 -q "$@" ;;
        exiv2) exiv2 -pv "$@" ;;
    esac
}
time_us() { # command...: one run in microseconds, its output and failures ignored
    local start stop
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    stop=$(date +%s%N)
    echo $(( (stop - start) / 1000 ))
}
for _ in $(seq 1 "$runs"); do
    for tool in exiftool exiv2; do
        all[$tool]+="$(time_us run_tool "$tool" photo*.jpg) "
        one[$tool]+="$(time_us run_tool "$tool" tiny.jpg) "
    done
done

out=$("${runner[@]}" "$bench" "$dll" . "$runs" | tr -d '\r')
echo "files $files runs $runs"
echo "$out" | grep '^files' | sed 's/^/tagloom /'
for which in median best; do
    if [ "$which" = median ]; then tagloom_ms=$(field tagloom_ms <<< "$out"); else tagloom_ms=$(field tagloom_best_ms <<< "$out"); fi
    # shellcheck disable=SC2086  # the lists of times are words
    exiftool_ms=$(net_ms "$(stat_us "$which" ${all[exiftool]})" "$(stat_us "$which" ${one[exiftool]})")
    # shellcheck disable=SC2086
    exiv2_ms=$(net_ms "$(stat_us "$which" ${all[exiv2]})" "$(stat_us "$which" ${one[exiv2]})")
    echo "$which: tagloom_ms $tagloom_ms (inside one process under Wine)"
    echo "$which: exiftool_ms $exiftool_ms, exiv2_ms $exiv2_ms (one process each, less its start-up on one tiny file)"
    echo "$which: ratio_tagloom_over_exiftool $(ratio "$tagloom_ms" "$exiftool_ms") ratio_tagloom_over_exiv2 $(ratio "$tagloom_ms" "$exiv2_ms")"
done
