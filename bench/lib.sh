# Shell helpers shared by the bench/*.sh scripts, which source this file.

# This folder, absolute: the scripts change folder.
bench_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Sets the array `runner` to the words of a runner prefix (empty to run
# natively), with the words that name files or folders made absolute, so
# that they still hold after the script changes folder.
bench_runner() {
    local word
    runner=()
    for word in ${1-}; do
        [ -e "$word" ] && word=$(realpath "$word")
        runner+=("$word")
    done
}

# The Windows path Wine gives a Unix path, as a program under the runner is
# to be handed it.
#   windows_path "<wine runner>" path
windows_path() {
    $1 winepath -w "$2" | tr -d '\r'
}

# Sets `work` to a fresh scratch folder, removed when the script exits.
bench_workdir() {
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
}

# The best wall-clock time in microseconds of COUNT runs of a command whose
# standard output is discarded.
#   best_us COUNT command [arguments]
best_us() {
    local count=$1 best="" start end us
    shift
    for _ in $(seq "$count"); do
        start=$(date +%s%N)
        "$@" > /dev/null || return
        end=$(date +%s%N)
        us=$(( (end - start) / 1000 ))
        if [ -z "$best" ] || [ "$us" -lt "$best" ]; then best=$us; fi
    done
    echo "$best"
}

# The same in whole milliseconds.
best_ms() {
    local us
    us=$(best_us "$@") || return
    echo $((us / 1000))
}

# The same in milliseconds with two decimals.
best_ms2() {
    local us
    us=$(best_us "$@") || return
    awk -v us="$us" 'BEGIN { printf "%.2f", us / 1000 }'
}

# The median or the best of microsecond times given as arguments.
#   stat_us median|best TIME...
stat_us() {
    local which=$1
    shift
    printf '%s\n' "$@" | sort -n | awk -v w="$which" '{t[NR] = $1} END {print w == "best" ? t[1] : t[int((NR + 1) / 2)]}'
}

# Timing both sides the same way. Our benchmark programs time their own work
# inside the process, so a peer is either timed inside its own process too
# (Pillow through bench/pillow_peer.py, tjbench) or run as a whole process
# with its start-up subtracted: the same command's time on a trivial input,
# taken in the same run.
#   net_ms TOTAL_US STARTUP_US   the difference in milliseconds, two decimals;
#                                at or below 0 when noise swamped the work
net_ms() {
    awk -v t="$1" -v s="$2" 'BEGIN { printf "%.2f", (t - s) / 1000 }'
}

# A / B with two decimals; "n/a" when B is not above 0.
ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { if (b <= 0) print "n/a"; else printf "%.2f", a / b }'
}

# Runs bench/pillow_peer.py (Pillow timed inside its own process) with a
# Python that has Pillow: Debian's python3-pil belongs to /usr/bin/python3,
# which another python3 on the PATH may shadow.
pillow_peer() {
    local python=/usr/bin/python3
    "$python" -c 'import PIL' 2>/dev/null || python=python3
    "$python" "$bench_dir/pillow_peer.py" "$@"
}

# The value of KEY in "KEY VALUE" lines on standard input.
field() {
    awk -v k="$1" '$1 == k { print $2 }'
}

# Trivial inputs for start-up runs, made in DIR: tiny.ppm (8 x 8) and the
# same picture as tiny.jpg, tiny.bmp, tiny.tif, tiny.tga, tiny.pcx, tiny.psd,
# tiny.png and tiny.gif.
make_tiny_inputs() {
    local dir=$1 ext
    convert -size 8x8 xc:gray50 -depth 8 "$dir/tiny.ppm"
    cjpeg -quality 75 "$dir/tiny.ppm" > "$dir/tiny.jpg"
    for ext in bmp tif tga pcx psd png gif; do
        convert "$dir/tiny.ppm" "$dir/tiny.$ext"
    done
}

# A folder of photo-like JPEG files, made once and kept in the cache outside
# the repository: SOURCES plasma pictures of SIZE with a little noise (seeds
# from SEED on), each saved at twenty qualities as photoN.jpg, N written with
# DIGITS digits. Prints its path.
plasma_jpeg_folder() { # name sources size seed digits
    local folder="${SUITE_BENCH_CACHE:-$HOME/.cache/imaging-suite/bench}/$1" s q
    if [ ! -f "$folder/.made" ]; then
        rm -rf "$folder"
        mkdir -p "$folder"
        for s in $(seq 0 $(($2 - 1))); do
            convert-im6.q16 -seed "$(($4 + s))" -size "$3" plasma:orange-navy -attenuate 0.3 \
                +noise Gaussian -depth 8 "$folder/src.ppm"
            for q in $(seq 0 19); do
                cjpeg -quality "$((75 + q))" -outfile "$folder/photo$(printf "%0${5}d" $((s * 20 + q))).jpg" \
                    "$folder/src.ppm"
            done
        done
        rm "$folder/src.ppm"
        touch "$folder/.made"
    fi
    echo "$folder"
}

# The folder of 200 photo-like 12-megapixel JPEG files shared by the
# thumbnail benchmarks: ten plasma photos. Prints its path.
jpeg200_folder() {
    plasma_jpeg_folder jpeg200x12mp 10 4000x3000 40 3
}

# The same 200 files carrying EXIF data (a camera's make, model, exposure and
# date written by exiftool), made once beside them. Prints its path.
jpeg200_exif_folder() {
    local source_folder folder
    source_folder=$(jpeg200_folder)
    folder="${source_folder}_exif"
    if [ ! -f "$folder/.made" ]; then
        rm -rf "$folder"
        mkdir -p "$folder"
        cp "$source_folder"/*.jpg "$folder/"
        exiftool -q -q -overwrite_original -Make=Corvalene '-Model=Bench Body' -ExposureTime=1/125 -FNumber=5.6 \
            -ISO=200 '-DateTimeOriginal=2024:05:06 07:08:09' -ExifVersion=0230 "$folder"/*.jpg
        touch "$folder/.made"
    fi
    echo "$folder"
}

# A folder of 2,000 photo-like JPEG files of 640 x 480: a hundred plasma
# pictures. Prints its path.
jpeg2000_vga_folder() {
    plasma_jpeg_folder jpeg2000x640 100 640x480 100 4
}
