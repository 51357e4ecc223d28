#!/usr/bin/env bash
# ImageMagick's side of the documents' Windows test.
#   doc_oracle.sh make DIR   a BMP and a JPEG for the documents to open, each
#                            with ImageMagick's own decode beside it (NAME.rgb)
#   doc_oracle.sh check DIR  every saved-* file the Windows test wrote must be
#                            read by ImageMagick at its size (NAME.size), and
#                            decode to NAME.expected.rgb where the test wrote one
set -euo pipefail
# The real ImageMagick 6; a stand-in named "convert" may shadow it on PATH.
convert=/usr/bin/convert-im6.q16
identify=/usr/bin/identify-im6.q16
mode="$1"
dir="$2"

case "$mode" in
make)
    rm -rf "$dir"
    mkdir -p "$dir"
    "$convert" -size 37x23 -seed 7 plasma:green-yellow "$dir/src.png"
    "$convert" "$dir/src.png" -type truecolor "BMP3:$dir/made.bmp"
    "$convert" "$dir/src.png" -quality 90 "$dir/made.jpg"
    for name in made.bmp made.jpg; do
        "$convert" "$dir/$name" -depth 8 "rgb:$dir/$name.rgb"
    done
    ;;
check)
    found=0
    for file in "$dir"/saved-*; do
        case "$file" in *.size|*.rgb) continue ;; esac
        found=$((found + 1))
        want=$(cat "$file.size")
        got=$("$identify" -format '%W %H' "$file[0]")
        if [ "$got" != "$want" ]; then
            echo "$file: ImageMagick reads $got, the image is $want" >&2
            exit 1
        fi
        if [ -f "$file.expected.rgb" ]; then
            "$convert" "$file[0]" -auto-orient -depth 8 "rgb:$file.read.rgb"
            if ! cmp -s "$file.read.rgb" "$file.expected.rgb"; then
                echo "$file: ImageMagick's pixels differ from the image's" >&2
                exit 1
            fi
        fi
    done
    if [ "$found" -lt 10 ]; then
        echo "only $found saved files in $dir" >&2
        exit 1
    fi
    echo "checked $found files"
    ;;
esac
