#!/usr/bin/env bash
# Test data for the Windows tests of Tagloom.dll, made on the build machine:
#   com_fixtures.sh make DIR    JPEGs tagged by exiftool, a PNG, and a local
#                               HTTP server on 127.0.0.1 serving DIR (its port
#                               goes to DIR/http.port)
#   com_fixtures.sh stop DIR    stops that server
set -euo pipefail
action="$1"
dir="$2"

case "$action" in
make)
    rm -rf "$dir"
    mkdir -p "$dir"
    convert -size 64x48 xc:gray "$dir/plain.png"
    convert -size 64x48 gradient:white-black "$dir/noexif.jpg"
    for order in II MM; do
        f="$dir/day_$(echo $order | tr 'A-Z' 'a-z').jpg"
        cp "$dir/noexif.jpg" "$f"
        exiftool -q -q -overwrite_original -ExifByteOrder=$order -Make=Canon '-Model=Canon EOS 5D' \
            -ExposureTime=1/3200 -FNumber=2.8 -ISO=400 -ExifIFD:Flash#=25 -FocalLength=50 -FocalLengthIn35mmFormat=75 \
            -ExposureProgram#=2 -ColorSpace#=1 '-DateTimeOriginal=2024:01:02 03:04:05' -ExifVersion=0230 \
            -ThumbnailImage'<='"$dir/noexif.jpg" "$f"
    done
    # A copy with a blank in its name, for the "file:" URL.
    cp "$dir/day_ii.jpg" "$dir/day copy.jpg"
    # Named outside ASCII and the system's code page, with a space.
    cp "$dir/day_ii.jpg" "$dir/照片 été.jpg"

    # The server picks a free port and says which; nothing of it may hold
    # CTest's output pipe.
    setsid python3 -u -m http.server --bind 127.0.0.1 --directory "$dir" 0 \
        </dev/null >"$dir/http.log" 2>&1 &
    echo $! > "$dir/http.pid"
    for _ in $(seq 1 100); do
        port=$(sed -n 's/.*port \([0-9]\+\).*/\1/p' "$dir/http.log" | head -n1)
        if [ -n "$port" ]; then
            echo "$port" > "$dir/http.port"
            exit 0
        fi
        sleep 0.1
    done
    echo "com_fixtures: the HTTP server did not start" >&2
    cat "$dir/http.log" >&2
    exit 1 ;;
stop)
    if [ -f "$dir/http.pid" ]; then
        kill "$(cat "$dir/http.pid")" 2>/dev/null || true
        rm -f "$dir/http.pid"
    fi ;;
*)
    echo "usage: com_fixtures.sh make|stop DIR" >&2
    exit 2 ;;
esac
