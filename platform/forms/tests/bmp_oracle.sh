#!/usr/bin/env bash
# ImageMagick's side of the Windows BMP oracle test.
#   bmp_oracle.sh make DIR   BMP files of every depth and header variant, each
#                            with ImageMagick's own decode beside it (NAME.rgb)
#   bmp_oracle.sh check DIR  every ours-*.bmp the Windows test wrote must
#                            decode to its ours-*.expected.rgb
set -euo pipefail
# The real ImageMagick 6; a stand-in named "convert" may shadow it on PATH.
convert=/usr/bin/convert-im6.q16
mode="$1"
dir="$2"

case "$mode" in
make)
    rm -rf "$dir"
    mkdir -p "$dir"
    # 13 x 7: odd widths exercise the row padding of every depth.
    "$convert" -size 13x7 -seed 7 plasma:red-blue "$dir/src.png"
    while read -r name options; do
        # shellcheck disable=SC2086 # the options are words on purpose
        "$convert" "$dir/src.png" $options"$dir/$name.bmp"
        "$convert" "$dir/$name.bmp" -alpha off -depth 8 "rgb:$dir/$name.rgb"
    done <<'LIST'
1bit -colors 2 -type palette BMP3:
4bit -colors 16 -type palette -compress none BMP3:
8bit -colors 200 -type palette -compress none BMP3:
rle8 -colors 200 -type palette -compress RLE BMP3:
565 -define bmp:subtype=RGB565 BMP:
555 -define bmp:subtype=RGB555 BMP:
24bit -type truecolor BMP3:
32bit-alpha -alpha set -channel A -evaluate set 50% +channel BMP:
v5-palette -colors 16 -type palette -compress none BMP:
os2-4bit -colors 16 -type palette BMP2:
os2-24bit -type truecolor BMP2:
LIST
    ;;
check)
    shopt -s nullglob
    files=("$dir"/ours-*.bmp)
    [ "${#files[@]}" -gt 0 ] || { echo "no files written by the Windows test in $dir"; exit 1; }
    status=0
    for f in "${files[@]}"; do
        expected="${f%.bmp}.expected.rgb"
        "$convert" "$f" -alpha off -depth 8 "rgb:$f.rgb"
        if cmp -s "$f.rgb" "$expected"; then
            echo "ok: $(basename "$f")"
        else
            echo "DIFFERENT: $(basename "$f")"
            status=1
        fi
    done
    exit "$status"
    ;;
*)
    echo "usage: $0 make|check DIR" >&2
    exit 2
    ;;
esac
