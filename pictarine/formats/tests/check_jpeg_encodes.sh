#!/usr/bin/env bash
# Reads back what the JPEG class encoded under Wine (encoded/q<Q>[g][p].jpg
# in $1): ImageMagick must report the quality asked for, and the bytes must
# equal cjpeg's for the same pixels and settings.
set -euo pipefail
dir="$1"
count=0
for f in "$dir"/encoded/*.jpg; do
    name=$(basename "$f" .jpg)
    [[ $name =~ ^q([0-9]+)(g?)(p?)$ ]] || { echo "unexpected file $f"; exit 1; }
    q=${BASH_REMATCH[1]}
    opts=(-baseline -quality "$q")
    [ -n "${BASH_REMATCH[2]}" ] && opts+=(-grayscale)
    [ -n "${BASH_REMATCH[3]}" ] && opts+=(-progressive)
    reported=$(identify -format %Q "$f")
    [ "$reported" = "$q" ] || { echo "$name: identify reports quality $reported"; exit 1; }
    cjpeg "${opts[@]}" "$dir/src.ppm" | cmp - "$f" || { echo "$name differs from cjpeg ${opts[*]}"; exit 1; }
    count=$((count + 1))
done
[ "$count" -ge 9 ] || { echo "only $count encoded files"; exit 1; }
echo "$count encodes read back"
