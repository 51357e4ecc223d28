#!/usr/bin/env bash
# The raster library's codecs against ImageMagick (and djpeg/cjpeg for JPEG)
# on one 12-megapixel picture per format, same input, same run.
#   codecs_vs_tools.sh "RUNNER" BENCH_EXE
# RUNNER runs a Windows program (empty to run it directly).
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
runner="$1"
exe="$2"
bench_workdir
cd "$work"

convert -size 4000x3000 -seed 1 gradient:red-blue -attenuate 0.4 +noise Uniform -depth 8 -type TrueColor ppm:in.ppm
cjpeg -quality 75 in.ppm > in.jpg
convert in.ppm in.png
convert in.ppm -colors 256 in.gif
convert in.ppm -compress jpeg -quality 75 in.tif
convert in.ppm in.tga
convert in.ppm in.pcx

declare -A peer name
# Our decode ends with the whole picture in memory: 36 MB of fresh pages that
# the system maps in and zeroes on first touch, which costs about as much as
# the decoding itself. djpeg writing its PPM into a file in memory (tmpfs)
# ends the same way; writing to /dev/null it keeps only a few rows.
memdir=/dev/shm
[ -d "$memdir" ] && [ -w "$memdir" ] || memdir=$work
memout=$(mktemp "$memdir/djpeg.XXXXXX")
peer[jpeg_decode]=$(best_ms 3 djpeg -ppm -outfile "$memout" in.jpg)
rm -f "$memout"
streaming=$(best_ms 3 djpeg -ppm -outfile /dev/null in.jpg)
peer[jpeg_encode]=$(best_ms 3 cjpeg -quality 75 -outfile /dev/null in.ppm)
name[jpeg]="djpeg/cjpeg"
read_ppm=$(best_ms 3 convert in.ppm null:)
for f in png gif tif tga pcx; do
    key=$f; [ $f = tif ] && key=tiff
    peer[${key}_decode]=$(best_ms 3 convert "in.$f" null:)
    src=in.ppm; [ $f = gif ] && src=in.gif
    # ImageMagick cannot time a step alone: a whole command minus reading its input.
    base=$read_ppm; [ $f = gif ] && base=${peer[gif_decode]}
    opts=(); [ $f = tif ] && opts=(-compress jpeg -quality 75)
    peer[${key}_encode]=$(( $(best_ms 3 convert "$src" "${opts[@]}" "$work/out.$f") - base ))
    name[$key]=ImageMagick
done

# shellcheck disable=SC2086  # the runner is a command with arguments
ours="$($runner "$exe" "$work")"

printf '%-14s %10s %10s %8s  %s\n' operation "ours ms" "peer ms" ratio peer
while read -r op ms; do
    theirs=${peer[$op]}
    [ "$theirs" -gt 0 ] || theirs=1
    printf '%-14s %10s %10s %8s  %s\n' "$op" "$ms" "$theirs" \
        "$(awk -v a="$ms" -v b="$theirs" 'BEGIN { printf "%.2f", a / b }')" "${name[${op%_*}]}$(
            [ "$op" = jpeg_decode ] && echo " (djpeg into a file in memory: holds the picture)")"
    if [ "$op" = jpeg_decode ]; then
        printf '%-14s %10s %10s %8s  %s\n' "" "" "$streaming" \
            "$(awk -v a="$ms" -v b="$streaming" 'BEGIN { printf "%.2f", a / b }')" "djpeg into /dev/null: keeps a few rows"
    fi
done <<< "$ours"
echo "(ratio = our time / the peer's; below 1 is faster. Ours decodes from memory and saves to files, under Wine; the peers read and write files.)"
