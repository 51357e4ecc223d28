#!/usr/bin/env bash
# The skin's pictures outside the program: two runs of the generator (with
# different hash seeds) write the same bytes; ImageMagick reads each of the
# 102 bitmaps and both images of the icon at their sizes; and a sheet per
# look, each picture three times enlarged under its name, is kept in
# OUTDIR/sheets for a person to look at.
#   check_skin_art.sh GENERATOR ART_LIBRARY_DIR OUTDIR
set -euo pipefail
generator=$1 library=$2 out=$3
for tool in identify convert montage; do
    command -v "$tool" >/dev/null || { echo "$tool (ImageMagick) is missing" >&2; exit 1; }
done

rm -rf "$out"
mkdir -p "$out/first" "$out/second" "$out/large" "$out/labelled" "$out/sheets"
PYTHONHASHSEED=1 PYTHONPATH="$library" python3 "$generator" "$out/first"
PYTHONHASHSEED=2 PYTHONPATH="$library" python3 "$generator" "$out/second"
diff -r "$out/first" "$out/second"

bitmaps=("$out"/first/*.bmp)
if [ "${#bitmaps[@]}" -ne 102 ]; then
    echo "expected 102 bitmaps, found ${#bitmaps[@]}" >&2
    exit 1
fi
for f in "${bitmaps[@]}"; do
    identify "$f" >/dev/null
done
[ "$(identify -format '%wx%h ' "$out/first/pictarine.ico")" = "16x16 32x32 " ] || {
    echo "the icon holds $(identify -format '%wx%h ' "$out/first/pictarine.ico"), not 16x16 and 32x32" >&2
    exit 1
}
[ "$(identify -format '%wx%h %z' "$out/first/sidechannel_btn.bmp")" = "7x9 1" ] || {
    echo "SIDECHANNEL_BTN is not a 7x9 one-bit bitmap" >&2
    exit 1
}

grey='#9a9a9a'
label() { # picture name -> enlarged, with its name above it
    local name
    name=$(basename "$1" .bmp)
    convert "$1" -filter point -resize 300% +set label PNG24:"$out/large/$name.png"
    convert -background "$grey" -fill black -pointsize 12 label:"$name" "$out/large/$name.png" -gravity west \
        -append -bordercolor "$grey" -border 6 +set label "$out/labelled/$name.png"
}
for f in "${bitmaps[@]}"; do
    label "$f"
done
convert "$out/first/pictarine.ico[1]" -background "$grey" -flatten "$out/first/icon32.bmp"
label "$out/first/icon32.bmp"
sheet() {
    montage -mode concatenate -background "$grey" -tile 3x "${@:2}" "$out/sheets/$1.png"
}
for look in macos winxp deepblue protein blueglass; do
    files=("$out"/labelled/"$look"_*.png)
    case $look in deepblue | protein | blueglass) files+=("$out/labelled/more_scrollbutton.png") ;; esac
    sheet "$look" "${files[@]}"
done
sheet others "$out"/labelled/{menu_checked,sidechannel_btn,statusbar_handle,icon32}.png
echo "sheets in $out/sheets"
