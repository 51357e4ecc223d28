#!/usr/bin/env bash
# Times each effect routine on a 12-megapixel image and, for those that
# ImageMagick can do about the same way, ImageMagick's operation on the same
# image on one core.
# Timing: ours inside its process (effects_bench, one run of each routine,
# wall and the thread's CPU time); ImageMagick as a whole process, one run,
# less a run of the same command without the operation (its start-up,
# reading and writing), in the same run. Fisheye and twist are set against
# ImageMagick's explode (a negative implode) and swirl, which also move every
# pixel to a computed point and sample it; both sample bilinearly and wrap
# around the edges as ours do.
#   effects_vs_imagemagick.sh "<wine runner>" <effects_bench.exe>
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
runner=$1
bench=$2
convert=/usr/bin/convert-im6.q16 # /usr/local/bin may shadow convert
bench_workdir

ours=$($runner "$bench" --ppm "$work/in.ppm" | tr -d '\r')
echo "routine              ours s    ours MP/s   ours CPU s"
echo "$ours" | awk '{ printf "%-20s %8.3f %10.1f %12.3f\n", $1, $2, $3, $4 }'

seconds() { # runs ImageMagick with the given operation; prints the wall time
    local start end
    start=$(date +%s.%N)
    "$convert" -limit thread 1 "$work/in.ppm" "$@" "$work/out.ppm"
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}

base=$(seconds)
echo
echo "against ImageMagick on one core (read and write: ${base} s, subtracted)"
echo "routine              ours s   ImageMagick s   ImageMagick / ours   ImageMagick operation"
compare() { # name, then ImageMagick's operation
    local name=$1
    shift
    local mine theirs
    mine=$(echo "$ours" | awk -v n="$name" '$1 == n { print $2 }')
    theirs=$(awk -v t="$(seconds "$@")" -v b="$base" 'BEGIN { print t - b }')
    awk -v n="$name" -v m="$mine" -v t="$theirs" -v op="$*" \
        'BEGIN { printf "%-20s %8.3f %15.3f %20.1f   %s\n", n, m, t, t / m, op }'
}
compare smooth -morphology Convolve '3x3: 0.0625,0.0625,0.0625 0.0625,0.5,0.0625 0.0625,0.0625,0.0625'
compare sharpen -morphology Convolve '3x3: 0,-1,0 -1,5,-1 0,-1,0'
compare emboss -emboss 1
compare solarize -solarize 50.2%
compare median-3 -statistic Median 4x4
compare median-32 -statistic Median 33x33
compare motion-blur -motion-blur 16x8+45
compare fisheye -interpolate bilinear -virtual-pixel tile -implode -0.5
compare twist -interpolate bilinear -virtual-pixel tile -swirl 360
