#!/usr/bin/env bash
# JPEG decoding: the JPEG class (under Wine) on a 12-megapixel photo-like
# file, at full and eighth scale, and its fitted decode into a 1024 x 768 box.
# Timing: ours inside its process (jpeg_bench). The peer that does the same
# job is Pillow's Image.open().load(), timed inside its own process: it ends
# with the whole picture in memory, as the class does (at eighth scale through
# the decoder's own scaling, Image.draft). Printed beside it, also in-process,
# libjpeg-turbo's tjbench, which decodes again and again into one buffer; and
# djpeg streaming its rows to /dev/null, a whole process less its start-up on
# an 8 x 8 file, as the limit that holding no picture gives.
# Usage: jpeg_vs_djpeg.sh "<wine runner>" <jpeg_bench.exe>
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
runner=$1
bench=$2
bench_workdir

# Plasma with a little noise: smooth areas and fine texture, like a photo.
convert -seed 12 -size 4000x3000 plasma:orange-navy -attenuate 0.3 +noise Gaussian -depth 8 "$work/photo.ppm"
cjpeg -quality 90 -outfile "$work/photo.jpg" "$work/photo.ppm"
make_tiny_inputs "$work"

runs=7
ours=$($runner "$bench" "$work/photo.jpg" "$runs" | tr -d '\r')
full_first=$(field full_first <<< "$ours")
full=$(field full <<< "$ours")
eighth=$(field eighth <<< "$ours")
fitted=$(field fitted <<< "$ours")
size=$(field fitted_size <<< "$ours")
bitmap=$(field bitmap <<< "$ours")

pillow=$(pillow_peer "$runs" full=decode:"$work/photo.jpg" eighth=draft:"$work/photo.jpg":8)
pillow_full=$(field full <<< "$pillow")
pillow_eighth=$(field eighth <<< "$pillow")

# tjbench prints the megapixels of the JPEG decoded per second (its last column).
tj_ms() { # scale
    tjbench "$work/photo.jpg" -quiet -benchtime 2 -warmup 1 -scale "$1" 2>/dev/null |
        awk 'NF >= 8 && $NF + 0 > 0 { mp = $NF } END { printf "%.2f", 12 / mp * 1000 }'
}
tj_full=$(tj_ms 1/1)
tj_eighth=$(tj_ms 1/8)

djpeg_startup=$(best_us "$runs" djpeg -outfile /dev/null "$work/tiny.jpg")
djpeg_full=$(net_ms "$(best_us "$runs" djpeg -scale 1/1 -outfile /dev/null "$work/photo.jpg")" "$djpeg_startup")
djpeg_eighth=$(net_ms "$(best_us "$runs" djpeg -scale 1/8 -outfile /dev/null "$work/photo.jpg")" "$djpeg_startup")

echo "12 MP JPEG, best of $runs (ms): TJpegPicture under Wine, each peer timed without its start-up"
printf '  %-8s %8s %10s %8s %10s %12s %10s\n' scale ours Pillow ratio tjbench "djpeg stream" ratio
printf '  %-8s %8s %10s %8s %10s %12s %10s\n' full "$full" "$pillow_full" "$(ratio "$full" "$pillow_full")" \
    "$tj_full" "$djpeg_full" "$(ratio "$full" "$djpeg_full")"
printf '  %-8s %8s %10s %8s %10s %12s %10s\n' eighth "$eighth" "$pillow_eighth" "$(ratio "$eighth" "$pillow_eighth")" \
    "$tj_eighth" "$djpeg_eighth" "$(ratio "$eighth" "$djpeg_eighth")"
echo "  (ratio = ours / the peer's. Pillow holds the whole picture as we do: target at most 1.0."
echo "   tjbench reuses one buffer and djpeg streams its rows: neither pays for a fresh picture, so they show the limit.)"
echo "  full size, the process's first decode (no memory kept from an earlier picture): $full_first"
echo "  fitted into 1024x768 (${size}): $fitted"
echo "  of the full-size decode, sizing the 24-bit bitmap alone: $bitmap"
