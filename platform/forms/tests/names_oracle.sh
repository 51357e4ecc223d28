#!/usr/bin/env bash
# The file-name test's other side, on names outside ASCII made and read by
# the Unix tools rather than by Windows.
#   names_oracle.sh make DIR   a folder "Été 2004" of files named in Latin-1,
#                              Chinese and with a space, each holding its own
#                              name, and the list of their names
#   names_oracle.sh check DIR  the picture the Windows test saved as
#                              "été2.bmp" is there under that name, 3x2
set -euo pipefail
# The real ImageMagick 6; a stand-in named "identify" may shadow it on PATH.
identify=/usr/bin/identify-im6.q16
mode="$1"
dir="$2"
album="$dir/Été 2004"

case "$mode" in
make)
    rm -rf "$dir"
    mkdir -p "$album/中文 目录"
    names=("café.jpg" "图片 1.png" "a b.jpg" "Ünïcödé.tif")
    for name in "${names[@]}"; do
        printf '%s' "$name" > "$album/$name"
    done
    printf '%s\n' "${names[@]}" > "$dir/expected.txt"
    ;;
check)
    size="$("$identify" -format '%wx%h' "$album/été2.bmp")"
    [ "$size" = 3x2 ] || { echo "été2.bmp: expected 3x2, got '$size'"; exit 1; }
    ;;
*)
    echo "usage: $0 make|check DIR" >&2
    exit 2
    ;;
esac
