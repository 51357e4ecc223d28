#!/usr/bin/env bash
# Reads back with ImageMagick the files that imagelib_oracle_test wrote, and
# compares their pixels (and alpha, for icons) with the ones they must hold.
#   check_oracle_files.sh DIR
set -euo pipefail
cd "$1/out"
[ -s list.txt ] || { echo "nothing written"; exit 1; }
status=0
while read -r name; do
    name="${name%$'\r'}"
    convert "$name" -alpha off -depth 8 rgb:- | cmp -s - "$name.rgb" || { echo "$name: pixels differ"; status=1; }
    if [ -e "$name.alpha" ]; then
        convert "$name" -alpha extract -depth 8 gray:- | cmp -s - "$name.alpha" || { echo "$name: alpha differs"; status=1; }
    fi
done < list.txt
# Our PNG files pass pngcheck; our JPEG files decode like cjpeg's of the same pixels.
for f in *.png; do
    pngcheck -q "$f" > /dev/null || { echo "$f: pngcheck refuses it"; pngcheck "$f"; status=1; }
done
# Tiled GIF files: the tiles laid out on the screen give the picture.
if [ -e gifflat.txt ]; then
    while read -r name; do
        name="${name%$'\r'}"
        convert "$name" -layers flatten -alpha off -depth 8 rgb:- | cmp -s - "$name.rgb" || { echo "$name: pixels differ"; status=1; }
    done < gifflat.txt
fi
# Our TIFF files: libtiff reads them whole; colour is JPEG in strips of 8 rows.
for f in tif*.tif; do
    tiffinfo -D "$f" > /dev/null 2>&1 || { echo "$f: tiffinfo refuses it"; status=1; }
done
for f in tif24_*.tif; do
    info="$(tiffinfo "$f")"
    grep -q "Compression Scheme: JPEG" <<< "$info" && grep -q "Rows/Strip: 8" <<< "$info" ||
        { echo "$f: not JPEG in strips of 8 rows"; status=1; }
done
[ "$(tiffinfo tifpages.tif | grep -c 'Page Number')" = 3 ] || { echo "tifpages.tif: page numbers missing"; status=1; }
# Pages saved one at a time: each a page of its own, numbered as far as the file went.
pages="$(tiffinfo tifappend.tif | grep -E 'Page ?(Number|Name)|Subfile Type' | tr -s ' ' | tr '\n' ';')"
want=""
for n in 1 2 3; do
    want+=" Subfile Type: multi-page document (2 = 0x2); Page Number: $((n - 1))-$n; PageName: Page $n;"
done
[ "$pages" = "$want" ] || { echo "tifappend.tif: pages read as: $pages"; status=1; }
# Targa, PCX and WBMP files: netpbm's readers.
if [ -e netpbm.txt ]; then
    while read -r name; do
        name="${name%$'\r'}"
        case "$name" in
            *.tga) reader=(tgatoppm) ;;
            *.pcx) reader=(pcxtoppm) ;;
            *.wbmp) reader=(wbmptopbm) ;;
        esac
        "${reader[@]}" "$name" 2>/dev/null | convert pnm:- -depth 8 rgb:- | cmp -s - "$name.rgb" ||
            { echo "$name: pixels differ"; status=1; }
        if [ -e "$name.alpha" ]; then
            tgatoppm -alphaout=- "$name" 2>/dev/null | convert pgm:- -depth 8 gray:- | cmp -s - "$name.alpha" ||
                { echo "$name: alpha differs"; status=1; }
        fi
    done < netpbm.txt
fi
if [ -e jpeg.txt ]; then
    while read -r name quality; do
        quality="${quality%$'\r'}"
        cjpeg -quality "$quality" -baseline "$name.pnm" | djpeg -pnm > "$name.theirs.pnm"
        djpeg -pnm "$name" | cmp -s - "$name.theirs.pnm" || { echo "$name: differs from cjpeg"; status=1; }
    done < jpeg.txt
fi
echo "checked $(wc -l < list.txt) files"
exit "$status"
