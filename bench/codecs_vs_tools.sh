#!/usr/bin/env bash
# The raster library's codecs against Pillow and ImageMagick (and djpeg/cjpeg
# for JPEG) on one 12-megapixel picture per format, same input, same run.
# Timing: ours inside its process (codec_bench: decode from memory, encode to
# a file). Pillow inside its own process the same way (bench/pillow_peer.py).
# ImageMagick, djpeg and cjpeg as whole processes less their start-up: a
# decode is the command less the same command on an 8 x 8 file; an
# ImageMagick encode is the command less the same command writing nowhere
# (start-up and reading the input); cjpeg, which reads as it encodes, loses
# its start-up on an 8 x 8 file.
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
make_tiny_inputs "$work"

declare -A tool tool_name pil
# JPEG: djpeg streams its rows to /dev/null and so never holds the picture;
# it is printed as the limit, Pillow (which holds it, as we do) is the peer.
djpeg_startup=$(best_us 3 djpeg -outfile /dev/null tiny.jpg)
tool[jpeg_decode]=$(net_ms "$(best_us 3 djpeg -ppm -outfile /dev/null in.jpg)" "$djpeg_startup")
# cjpeg reads its PPM row by row as it encodes: only its start-up comes off.
tool[jpeg_encode]=$(net_ms "$(best_us 3 cjpeg -quality 75 -outfile /dev/null in.ppm)" \
    "$(best_us 3 cjpeg -quality 75 -outfile /dev/null tiny.ppm)")
tool_name[jpeg]="djpeg streaming/cjpeg"
read_ppm=$(best_us 3 convert in.ppm null:)
for f in png gif tif tga pcx; do
    key=$f; [ $f = tif ] && key=tiff
    decode=$(best_us 3 convert "in.$f" null:)
    tool[${key}_decode]=$(net_ms "$decode" "$(best_us 3 convert "tiny.$f" null:)")
    src=in.ppm; [ $f = gif ] && src=in.gif
    base=$read_ppm; [ $f = gif ] && base=$decode
    opts=(); [ $f = tif ] && opts=(-compress jpeg -quality 75)
    tool[${key}_encode]=$(net_ms "$(best_us 3 convert "$src" "${opts[@]}" "$work/out.$f")" "$base")
    tool_name[$key]=ImageMagick
done

jobs=()
for f in jpg:jpeg:JPEG png:png:PNG gif:gif:GIF tif:tiff:TIFF tga:tga:TGA pcx:pcx:PCX; do
    IFS=: read -r ext key format <<< "$f"
    jobs+=("${key}_decode=decode:in.$ext" "${key}_encode=encode:in.$ext:$format")
done
while read -r op ms; do pil[$op]=$ms; done < <(pillow_peer 3 "${jobs[@]}")

# shellcheck disable=SC2086  # the runner is a command with arguments
ours="$($runner "$exe" "$work" | tr -d '\r')"

printf '%-13s %9s %9s %7s %11s %7s  %s\n' operation "ours ms" "Pillow" ratio "tool" ratio tool
while read -r op ms; do
    printf '%-13s %9s %9s %7s %11s %7s  %s\n' "$op" "$ms" "${pil[$op]}" "$(ratio "$ms" "${pil[$op]}")" \
        "${tool[$op]}" "$(ratio "$ms" "${tool[$op]}")" "${tool_name[${op%_*}]}"
done <<< "$ours"
echo "(ratio = our time / the peer's; below 1 is faster. Ours and Pillow inside their processes; the tools less"
echo " their start-up. Ours under Wine. For JPEG decoding Pillow holds the whole picture, as we do; djpeg streams.)"
