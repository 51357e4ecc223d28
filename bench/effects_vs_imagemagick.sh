#!/usr/bin/env bash
# Times each effect routine on a 12-megapixel image and, for those that
# ImageMagick can do about the same way, ImageMagick's operation on the same
# image, each on one core and on every core (ours split the rows of the
# routines that draw no random numbers; ImageMagick at its default thread
# count).
# Timing: ours inside its process (effects_bench, one run of each routine,
# wall and the calling thread's CPU time); ImageMagick as a whole process, one run,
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

ours=$($runner "$bench" --ppm "$work/in.ppm" --threads 1 | tr -d '\r')
all=$($runner "$bench" | tr -d '\r')
echo "routine              ours s  all cores s  cores gain    ours MP/s   ours CPU s  same pixels"
join <(echo "$ours" | sort -k1,1) <(echo "$all" | sort -k1,1) |
    awk '{ printf "%-20s %7.3f %12.3f %11.1f %12.1f %12.3f  %s\n", $1, $2, $6, $2 / $6, $3, $4, $5 == $9 ? "yes" : "NO" }'

seconds() { # threads, then ImageMagick's operation; prints the wall time
    local threads=$1 start end
    shift
    local limit=()
    [ "$threads" = default ] || limit=(-limit thread "$threads")
    start=$(date +%s.%N)
    "$convert" "${limit[@]}" "$work/in.ppm" "$@" "$work/out.ppm"
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}

base=$(seconds 1)
base_all=$(seconds default)
echo
echo "against ImageMagick on one core and at its default thread count (read and write: ${base} s and ${base_all} s, subtracted)"
echo "routine              ours s   IM 1 core s   IM / ours   all cores s   IM default s   IM / ours   ImageMagick operation"
compare() { # name, then ImageMagick's operation
    local name=$1
    shift
    local mine mine_all theirs theirs_all
    mine=$(echo "$ours" | awk -v n="$name" '$1 == n { print $2 }')
    mine_all=$(echo "$all" | awk -v n="$name" '$1 == n { print $2 }')
    theirs=$(awk -v t="$(seconds 1 "$@")" -v b="$base" 'BEGIN { print t - b }')
    theirs_all=$(awk -v t="$(seconds default "$@")" -v b="$base_all" 'BEGIN { print t - b }')
    awk -v n="$name" -v m="$mine" -v t="$theirs" -v ma="$mine_all" -v ta="$theirs_all" -v op="$*" \
        'BEGIN { printf "%-20s %7.3f %13.3f %11.1f %13.3f %14.3f %11.1f   %s\n", n, m, t, t / m, ma, ta, ta / ma, op }'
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
