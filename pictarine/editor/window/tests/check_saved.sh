#!/usr/bin/env bash
# ImageMagick reads back what the editor window saved: every NAME the Windows
# test wrote has NAME.rgb beside it, the pixels it showed (RGB, top-down).
# A ".bmp" name (any case) must be a BMP with a 40-byte header (ImageMagick's
# "BMP3") and exactly those pixels; any other a JPEG of quality 80 close to
# them.
set -euo pipefail
# The real ImageMagick 6; a stand-in named "convert" may shadow it on PATH.
identify=/usr/bin/identify-im6.q16
convert=/usr/bin/convert-im6.q16
compare=/usr/bin/compare-im6.q16
dir="$1"
decoded=$(mktemp)
trap 'rm -f "$decoded"' EXIT
rm -f "$dir/decoded.rgb"
checked=0
for expected in "$dir"/*.rgb; do
    file="${expected%.rgb}"
    size=$(cat "$expected.size")
    info=$("$identify" -format '%m %wx%h %Q %[bit-depth]' "$file")
    case "${file,,}" in
    *.bmp)
        want="BMP3 $size"
        [[ "$info" == "$want "* ]] || { echo "$file: $info, expected $want"; exit 1; }
        "$convert" "$file" -depth 8 "rgb:$decoded"
        cmp -s "$decoded" "$expected" || { echo "$file: pixels differ"; exit 1; }
        ;;
    *)
        want="JPEG $size 80 8"
        [[ "$info" == "$want" ]] || { echo "$file: $info, expected $want"; exit 1; }
        # JPEG is lossy: the picture must stay close (PSNR in dB).
        psnr=$("$compare" -metric PSNR -size "$size" -depth 8 "rgb:$expected" "$file" null: 2>&1 || true)
        awk -v p="$psnr" 'BEGIN { exit !(p + 0 >= 30) }' || { echo "$file: PSNR $psnr dB"; exit 1; }
        ;;
    esac
    echo "$file: $info"
    checked=$((checked + 1))
done
[ "$checked" -ge 9 ] || { echo "only $checked files to check"; exit 1; }
