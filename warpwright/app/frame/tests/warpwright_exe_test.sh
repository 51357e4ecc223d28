#!/usr/bin/env bash
# Warpwright.exe under Wine and Xvfb, driven from outside by
# warpwright_driver.exe; the settings are read back with Wine's own reg.
#   warpwright_exe_test.sh STATE EXE DRIVER ORACLE_DIR CASE
# STATE is the case's own (tools/wine-run.sh), its settings and screen no other
# case's, or the shared one, whose cases take turns (CMakeLists.txt).
# CASE:
#   registry  a first start writes 1, 1, 1, 0; a string ControlPointStyle
#             becomes 1; RecentFileNum 3 is kept; "No" with the box ticked
#             stores ShowTutorilWindow 0; "Yes" without a movie beside the
#             program says so and still starts it
#   splash    the splash goes on a key, on a click and by its timer
#   advice    a screen of 1024 x 600 (a display of its own) shows the advice
#   morph     a new project through the dialogs shows ImageMagick's 49 %
#             blend in the morph view, and the program exits with 0
#   screenshot  a project of two 160 x 120 pictures and three pairs at the
#             same places, opened through the first recent entry: once its
#             frame is rendered the screen is captured (kept as
#             screenshot/warpwright-screenshot.png) and checked by
#             warpwright_screen_check.py; the program exits with 0
#   commandline  an image named on the command line is not opened, and no
#             empty document is made
#   exports   the program imports the framework's DLL, rookwell by ordinal 1
#             and pellow's Pellow by name, and exports the raster library's
#             classes by name (read with objdump)
#   movie_avi "&Produce Animation" of a project as an AVI movie of 10 frames,
#             uncompressed, handed to the shell's "open" once complete:
#             ffprobe and ffmpeg read it back, from the source through
#             ImageMagick's blends to the target
#   movie_gif the same as an animated GIF, read back by ImageMagick and
#             ffprobe, its ends within a 256-colour palette's error
#   project   a project in ".hidden dir/Été 图片/" of pictures named outside
#             ASCII opens through its recent entry, is saved as a typed name
#             and opens again
#   movie_cancel  Cancel in the compressor choice ends the AVI movie: not
#             asked again, no box, no file, nothing opened
#   tooltips  the pointer on the main tool bar's first button shows its tip
#             and the status bar its fly-by text; the screen is captured
#             meanwhile (kept as tooltips/warpwright-tooltips.png)
#   menutip   the advance bar's Reset button clicked before its tip's delay
#             is over opens its menu with no tip over it; the screen is
#             captured meanwhile (kept as menutip/warpwright-menutip.png)
# The movie cases find shell_open_recorder.exe beside the driver; the prefix
# opens ".avi" and ".gif" with it, so nothing starts on the host.
set -euo pipefail
state="$1"
exe="$2"
driver="$3"
oracle="$4"
case_name="$5"
here="$(cd "$(dirname "$0")" && pwd)"
runner="$here/../../../../tools/wine-run.sh"
key='HKLM\Software\Corvalene\Warpwright'

winpath() { printf 'Z:%s' "$1" | tr / '\\'; }
reg() { "$runner" "$state" reg "$@" 2>/dev/null | tr -d '\r'; }
# The type and the whole data of one value as reg shows them
# ("REG_DWORD 0x1", "REG_SZ Morph Project2").
value() { reg query "$key" /v "$1" | sed -n "s/^ *$1 \{1,\}\(REG_[A-Z_]*\) \{1,\}\(.*\)\$/\1 \2/p"; }
expect() {
    local got
    got="$(value "$1")"
    if [ "$got" != "$2" ]; then
        echo "FAIL: $1 is '$got', expected '$2'" >&2
        exit 1
    fi
    echo "ok: $1 = $got"
}
drive() { "$runner" "$state" "$driver" "$(winpath "$exe")" "$@"; }
# How long the script waits for the driver to tell what it waits for: as long
# as the driver's own bounds, which only a stuck program reaches.
driver_wait=300
# Waits up to SECONDS for the driver's log to hold a line matching PATTERN,
# while the driver still runs; true when it does.
#   driver_says PATTERN LOG DRIVER_PID SECONDS
driver_says() {
    local _
    for _ in $(seq 1 $(($4 * 10))); do
        grep -q "$1" "$2" && return 0
        kill -0 "$3" 2>/dev/null || break
        sleep 0.1
    done
    grep -q "$1" "$2"
}
# Runs the driver with ARGS and DIR/captured, its output in DIR/driver.log;
# once it says "ready" the screen is captured as SHOT and DIR/captured made.
# Shows the log; the driver's exit code.
#   drive_and_capture DIR SHOT ARGS...
drive_and_capture() {
    local dir="$1" shot="$2" log="$1/driver.log" driver_pid status=0
    shift 2
    : >"$log"
    drive "$@" "$(winpath "$dir/captured")" >"$log" 2>&1 &
    driver_pid=$!
    if driver_says '^ready' "$log" "$driver_pid" "$driver_wait"; then
        import -window root -display "$(cat "$state/display")" "$shot" || true
    fi
    touch "$dir/captured"
    wait "$driver_pid" || status=$?
    cat "$log"
    return "$status"
}
quiet_tutorial() { reg add "$key" /v ShowTutorilWindow /t REG_DWORD /d 0 /f >/dev/null; }
# Without a window manager only Wine itself can size a maximised window on
# the display: the program's windows are left unmanaged. (The exports case
# runs no Windows program; the advice case runs on a display of its own.)
case "$case_name" in
exports|advice) ;;
*) reg add 'HKCU\Software\Wine\AppDefaults\Warpwright.exe\X11 Driver' /v Managed /d N /f >/dev/null || true ;;
esac

# The real ImageMagick 6; a stand-in named "convert" may shadow it on PATH.
convert=/usr/bin/convert-im6.q16
compare=/usr/bin/compare-im6.q16
identify=/usr/bin/identify-im6.q16
# A project of two 160 x 120 pictures and three pairs at the same places:
# DIR/source.bmp, DIR/target.bmp and DIR/three.mor beside them.
points="32,24 120,40 72,96"
#   write_project DIR [SOURCE_NAME TARGET_NAME]   (source.bmp, target.bmp)
write_project() {
    local dir="$1" source_name="${2:-source.bmp}" target_name="${3:-target.bmp}"
    "$convert" -size 160x120 -seed 21 plasma:red-blue -type truecolor "BMP3:$dir/$source_name"
    "$convert" -size 160x120 radial-gradient:lime-maroon -fill white -draw 'rectangle 20,70 60,110' \
        -fill navy -draw 'circle 120,30 138,30' -type truecolor "BMP3:$dir/$target_name"
    # The project file: the two names (the pictures lie beside it) in UTF-8,
    # N, then the source points and the target points as int32 x, y.
    /usr/bin/python3 - "$dir/three.mor" "$source_name" "$target_name" $points <<'PY'
import struct, sys
points = [tuple(int(v) for v in p.split(',')) for p in sys.argv[4:]]
data = b''.join(name.encode('utf-8').ljust(256, b'\0') for name in sys.argv[2:4]) + struct.pack('<i', len(points))
for _ in range(2):
    data += b''.join(struct.pack('<ii', x, y) for x, y in points)
open(sys.argv[1], 'wb').write(data)
PY
}
# The framework's recent-file list: the profile of the application
# "Warpwright" under the program's registry key, for the current user.
recent_project() {
    reg add 'HKCU\Software\Corvalene\Warpwright\Warpwright\Recent File List' /v File1 \
        /d "$(winpath "$1")" /f >/dev/null
}

# The shell opens the movie types with the recorder, which writes RECORD.
associate_movies() {
    local recorder command_line registered
    recorder="$(dirname "$driver")/shell_open_recorder.exe"
    command_line="\"$(winpath "$recorder")\" \"$(winpath "$1")\" \"%1\""
    for extension in avi gif; do
        reg add "HKCR\\.$extension" /ve /d WarpwrightTestMovie /f >/dev/null
    done
    reg add 'HKCR\WarpwrightTestMovie\shell\open\command' /ve /d "$command_line" /f >/dev/null
    registered="$(reg query 'HKCR\WarpwrightTestMovie\shell\open\command' /ve | awk -F'REG_SZ +' 'NF > 1 { print $2 }')"
    if [ "$registered" != "$command_line" ]; then
        echo "FAIL: the association reads back as '$registered'" >&2
        exit 1
    fi
}

case "$case_name" in
registry)
    reg delete "$key" /f >/dev/null || true
    drive tutorial no
    expect ShowTutorilWindow "REG_DWORD 0x1"
    expect ControlPointStyle "REG_DWORD 0x1"
    expect EnableAutoPreview "REG_DWORD 0x1"
    expect RecentFileNum "REG_DWORD 0x0"

    reg add "$key" /v ControlPointStyle /t REG_SZ /d 2 /f >/dev/null
    reg add "$key" /v RecentFileNum /t REG_DWORD /d 3 /f >/dev/null
    reg add "$key" /v RecentFile1 /t REG_SZ /d 'C:\one.mor' /f >/dev/null
    drive tutorial tick
    expect ControlPointStyle "REG_DWORD 0x1"
    expect RecentFileNum "REG_DWORD 0x3"
    expect RecentFile1 'REG_SZ C:\one.mor'
    expect RecentFile2 "REG_SZ Morph Project2"
    expect ShowTutorilWindow "REG_DWORD 0x0"
    # The question does not come back: the program starts straight away.
    drive splash timer
    # "Yes" runs the movie of the program's folder, which is missing here:
    # a box names it, and the program starts all the same and asks again
    # next time.
    reg add "$key" /v ShowTutorilWindow /t REG_DWORD /d 1 /f >/dev/null
    drive tutorial yes
    expect ShowTutorilWindow "REG_DWORD 0x1"
    ;;
splash)
    quiet_tutorial
    for how in key click timer; do
        drive splash "$how"
    done
    ;;
advice)
    # A display and prefix of its own, 1024 x 600.
    small="$state-small"
    SUITE_XVFB_SCREEN=1024x600x24 "$runner" "$small" --start
    trap '"$runner" "$small" --stop' EXIT
    "$runner" "$small" reg add "$key" /v ShowTutorilWindow /t REG_DWORD /d 0 /f >/dev/null 2>&1
    # A display and prefix made a moment ago may not take windows yet under a
    # loaded machine (the program then cannot even show a box): one more try.
    if ! "$runner" "$small" "$driver" "$(winpath "$exe")" advice; then
        echo "advice: second try"
        sleep 2
        "$runner" "$small" "$driver" "$(winpath "$exe")" advice
    fi
    ;;
commandline)
    quiet_tutorial
    drive commandline "$(winpath "$oracle/source.bmp")"
    ;;
exports)
    dump="$(x86_64-w64-mingw32-objdump -p "$exe")"
    grep -q 'DLL Name: libmfc.dll' <<<"$dump" || { echo "FAIL: the framework's DLL is not imported" >&2; exit 1; }
    for name in _ZN12CRasterImage4LoadEPKcm _ZN12CRasterImage8ResampleElli _ZN11CByteStream4PutCEh; do
        grep -q "$name" <<<"$dump" || { echo "FAIL: $name is not exported" >&2; exit 1; }
    done
    echo "ok: $(grep -c 'CRasterImage' <<<"$dump") raster image entries exported"
    # The import tables of one DLL: the lines after its name up to a blank one.
    imports() { awk -v dll="DLL Name: $1" '$0 ~ dll { inside = 1; next } inside && NF == 0 { exit } inside' <<<"$dump"; }
    rookwell="$(imports rookwell.dll)"
    [ -n "$rookwell" ] || { echo "FAIL: rookwell.dll is not imported" >&2; exit 1; }
    # One entry, by ordinal 1 and without a name: the thunk has its top bit set.
    entries="$(grep -v 'Hint/Ord' <<<"$rookwell")"
    if [ "$(wc -l <<<"$entries")" != 1 ] || ! grep -Eq '^[[:space:]]*8000000000000001[[:space:]]+0*1[[:space:]]+<none>' <<<"$entries"; then
        echo "FAIL: rookwell.dll is not imported by ordinal 1 alone:" >&2
        echo "$rookwell" >&2
        exit 1
    fi
    echo "ok: rookwell.dll imported by ordinal 1"
    grep -Eq '^[[:space:]]*[0-9a-f]+[[:space:]]+[0-9]+[[:space:]]+Pellow$' <<<"$(imports pellow.dll)" ||
        { echo "FAIL: pellow.dll's Pellow is not imported by name" >&2; exit 1; }
    echo "ok: pellow.dll's Pellow imported by name"
    ;;
morph)
    quiet_tutorial
    # The movie cases leave the auto preview as they found it, which may be off.
    reg add "$key" /v EnableAutoPreview /t REG_DWORD /d 1 /f >/dev/null
    log="$oracle/morph-driver.log"
    captured="$oracle/morph-captured"
    : >"$log"
    rm -f "$captured"
    drive morph "$(winpath "$oracle/source.bmp")" "$(winpath "$oracle/target.bmp")" \
        "$(winpath "$oracle/blend49.ppm")" "$(winpath "$captured")" >"$log" 2>&1 &
    driver_pid=$!
    # The driver holds the program open until the screen is kept for a
    # person to look at. It says so once the splash is gone.
    if driver_says "morph view:" "$log" "$driver_pid" "$driver_wait"; then
        import -window root -display "$(cat "$state/display")" "$oracle/warpwright-morph.png" || true
    fi
    touch "$captured"
    status=0
    wait "$driver_pid" || status=$?
    cat "$log"
    exit "$status"
    ;;
screenshot)
    dir="$oracle/screenshot"
    rm -rf "$dir"
    mkdir -p "$dir"
    write_project "$dir"
    for name in source target; do
        "$convert" "$dir/$name.bmp" -depth 8 "PPM:$dir/$name.ppm"
    done
    "$convert" "$dir/source.bmp" "$dir/target.bmp" -compose blend -define compose:args=49,51 -composite \
        -depth 8 "PPM:$dir/blend49.ppm"
    quiet_tutorial
    reg add "$key" /v ControlPointStyle /t REG_DWORD /d 1 /f >/dev/null
    reg add "$key" /v EnableAutoPreview /t REG_DWORD /d 1 /f >/dev/null
    recent_project "$dir/three.mor"
    log="$dir/driver.log"
    shot="$dir/warpwright-screenshot.png"
    status=0
    drive_and_capture "$dir" "$shot" screenshot "$(winpath "$dir/source.ppm")" "$(winpath "$dir/blend49.ppm")" ||
        status=$?
    [ -f "$shot" ] || { echo "FAIL: no capture of the screen" >&2; exit 1; }
    /usr/bin/python3 "$here/warpwright_screen_check.py" "$dir" "$log" $points || status=1
    [ "$status" = 0 ] || echo "FAIL: status $status" >&2
    exit "$status"
    ;;
menutip|tooltips)
    quiet_tutorial
    dir="$oracle/$case_name"
    rm -rf "$dir"
    mkdir -p "$dir"
    shot="$dir/warpwright-$case_name.png"
    status=0
    drive_and_capture "$dir" "$shot" "$case_name" || status=$?
    [ "$status" = 0 ] || { echo "FAIL: the driver ended with $status" >&2; exit 1; }
    [ -f "$shot" ] || { echo "FAIL: no capture of the screen" >&2; exit 1; }
    ;;
movie_avi|movie_gif)
    quiet_tutorial
    fail() { echo "FAIL: $*" >&2; exit 1; }
    ae() { "$compare" -metric AE "$1" "$2" null: 2>&1 || true; }
    kind="${case_name#movie_}"
    work="$oracle/movie-$kind"
    rm -rf "$work"
    mkdir -p "$work"
    write_project "$work"
    recent_project "$work/three.mor"
    source="$work/source.bmp"
    target="$work/target.bmp"
    size="$("$identify" -format '%wx%h' "$source")"
    record="$work/opened.txt"
    associate_movies "$record"

    format=0
    [ "$kind" = gif ] && format=1
    # The movie renders with the auto preview on, whatever the setting; the
    # setting itself is kept (off for the GIF).
    preview=1
    [ "$kind" = gif ] && preview=0
    reg add "$key" /v EnableAutoPreview /t REG_DWORD /d "$preview" /f >/dev/null
    log="$work/driver.log"
    : >"$log"
    # Wine's compressor choice stays on the screen until it is captured.
    captured="$oracle/movie-$kind-captured"
    rm -f "$captured"
    drive movie "$format" 10 "$(winpath "$work/clip")" "$(winpath "$record")" "$(winpath "$captured")" >"$log" 2>&1 &
    driver_pid=$!
    if [ "$kind" = avi ]; then
        if driver_says "video compression:" "$log" "$driver_pid" "$driver_wait"; then
            import -window root -display "$(cat "$state/display")" "$work/warpwright-video-compression.png" || true
        fi
    fi
    touch "$captured"
    status=0
    wait "$driver_pid" || status=$?
    cat "$log"
    [ "$status" = 0 ] || fail "the driver ended with $status"
    expect EnableAutoPreview "REG_DWORD 0x$preview"

    # The name is stored upper-cased, with the format's extension.
    movie="$work/CLIP.$kind"
    [ -f "$movie" ] || fail "no $movie; the folder holds: $(ls "$work")"
    [ -f "$record" ] || fail "the shell was not handed the movie"
    opened="$(sed -n 1p "$record" | tr -d '\r')"
    want="$(winpath "$work/CLIP.$kind")"
    [ "${opened,,}" = "${want,,}" ] || fail "the shell was handed '$opened', expected '$want'"
    [ "$(wc -l <"$record")" = 2 ] || fail "the shell was handed more than the movie: $(cat "$record")"
    # Complete when handed over: the size the recorder saw is the final one.
    seen="$(sed -n 2p "$record" | tr -d '\r')"
    [ "$seen" = "size $(stat -c %s "$movie")" ] || fail "the recorder saw $seen of $(stat -c %s "$movie") bytes"
    echo "ok: the shell opened $opened, complete ($seen)"
    left="$(find "$work" -mindepth 1 ! -name CLIP."$kind" ! -name opened.txt ! -name driver.log \
        ! -name source.bmp ! -name target.bmp ! -name three.mor ! -name warpwright-video-compression.png)"
    [ -z "$left" ] || fail "files left beside the movie: $left"

    frames="$work/frames"
    mkdir -p "$frames"
    if [ "$kind" = avi ]; then
        probe="$(ffprobe -v error -count_frames -select_streams v:0 -show_entries \
            stream=codec_name,width,height,pix_fmt,r_frame_rate,nb_read_frames -of csv=p=0 "$movie")"
        [ "$probe" = "rawvideo,${size/x/,},bgr24,25/1,10" ] || fail "ffprobe reads $probe"
        echo "ok: ffprobe reads $probe"
        ffmpeg -v error -y -i "$movie" -f image2 -pix_fmt rgb24 "$frames/f%03d.ppm" || fail "ffmpeg cannot decode the movie"
        first=$(ae "$frames/f001.ppm" "$source")
        last=$(ae "$frames/f010.ppm" "$target")
        [ "$first" = 0 ] || fail "the first frame differs from the source in $first pixels"
        [ "$last" = 0 ] || fail "the last frame differs from the target in $last pixels"
        echo "ok: ffmpeg's first frame is the source and its last the target"
        # Frame i is rendered at position (i - 1) x 100 / 9; with the pairs at
        # the same places it is ImageMagick's blend at that position (within
        # 1 for the rounding; the next position is 3 away).
        for i in $(seq 2 9); do
            position=$(( (i - 1) * 100 / 9 ))
            "$convert" "$source" "$target" -compose blend -define compose:args=$position,$((100 - position)) \
                -composite -depth 8 "PPM:$frames/blend.ppm"
            pae="$("$compare" -metric PAE "$frames/f$(printf %03d "$i").ppm" "$frames/blend.ppm" null: 2>&1 || true)"
            awk -v pae="${pae#*(}" 'BEGIN { exit !(pae + 0 <= 1.5 / 255) }' ||
                fail "frame $i differs from the blend at $position by $pae"
        done
        echo "ok: the frames between are the blends at 11, 22, ..., 88"
    else
        count="$("$identify" "$movie" | wc -l)"
        [ "$count" = 10 ] || fail "ImageMagick reads $count frames"
        sizes="$("$identify" -format '%wx%h\n' "$movie" | sort -u)"
        [ "$sizes" = "$size" ] || fail "frames of $sizes, expected $size"
        delays="$("$identify" -format '%T\n' "$movie" | sort -u)"
        # 10 frames at 25 per second: "-time 4", 4 hundredths each.
        [ "$delays" = 4 ] || fail "frame delays $delays"
        echo "ok: ImageMagick reads 10 frames of $size, 4 hundredths each"
        probe="$(ffprobe -v error -count_frames -select_streams v:0 -show_entries \
            stream=codec_name,width,height,nb_read_frames -of csv=p=0 "$movie")"
        [ "$probe" = "gif,${size/x/,},10" ] || fail "ffprobe reads $probe"
        echo "ok: ffprobe reads $probe"
        "$convert" "$movie" -coalesce -type truecolor "BMP3:$frames/f%03d.bmp"
        # Each end loses what a 256-colour palette must. The bound comes from
        # ImageMagick's own reduction to 256 colours, undithered: another
        # quantiser may err twice as much (3 dB) but no more; 64 colours of
        # ImageMagick's, or the next frame, fall below it. A picture of at
        # most 256 colours comes through exactly.
        psnr() { "$compare" -metric PSNR "$1" "$2" null: 2>&1 || true; }
        for end in source:f000 target:f009; do
            picture="$work/${end%%:*}.bmp"
            frame="$frames/${end#*:}.bmp"
            "$convert" "$picture" +dither -colors 256 -type truecolor "BMP3:$frames/reduced.bmp"
            bound="$(psnr "$frames/reduced.bmp" "$picture")"
            got="$(psnr "$frame" "$picture")"
            colours="$("$identify" -format '%k' "$picture")"
            echo "${end%%:*} ($colours colours) against its frame: PSNR $got dB; ImageMagick's 256 colours: $bound dB"
            if [ "$colours" -le 256 ]; then
                [ "$(ae "$frame" "$picture")" = 0 ] || fail "the frame of the ${end%%:*} is not exact"
            fi
            awk -v got="$got" -v bound="$bound" 'BEGIN { exit !(got == "inf" || got + 0 >= bound - 3) }' ||
                fail "the frame of the ${end%%:*} is further from it than a 256-colour palette needs"
        done
        echo "ok: the first frame is the source and the last the target, within the palette's error"
    fi
    ;;
project)
    # A project of pictures named in Latin-1 and Chinese with spaces, in such
    # a folder below a hidden one, opened through its recent entry and saved
    # as a name typed in the save dialog into another such folder: the file
    # holds the pictures' full paths in UTF-8. The saved project, first in
    # the recent list now, opens in turn and is saved beside its pictures,
    # with their bare names.
    quiet_tutorial
    fail() { echo "FAIL: $*" >&2; exit 1; }
    work="$oracle/.hidden dir/Été 图片/project"
    other="$work/autre dossier 图"
    rm -rf "$work"
    mkdir -p "$other"
    write_project "$work" "café 1.bmp" "图片 2.bmp"
    recent_project "$work/three.mor"
    saved="$other/projet été 图.mor"
    drive saveas "$(winpath "$saved")" "$(winpath "$saved")" || fail "the driver ended with $?"
    [ -f "$saved" ] || fail "no $saved; the folder holds: $(ls "$other")"
    # Compared as bytes: the full paths, N = 3, the same points.
    check_fields() {
        /usr/bin/python3 - "$1" "$2" "$3" "$work/three.mor" <<'PY' || fail "$1 holds other fields"
import sys
saved, source, target, original = sys.argv[1:5]
data = open(saved, 'rb').read()
want = b''.join(name.encode('utf-8').ljust(256, b'\0') for name in (source, target)) + open(original, 'rb').read()[512:]
if data != want:
    print('read', data[:256].rstrip(b'\0'), data[256:512].rstrip(b'\0'), len(data), file=sys.stderr)
    sys.exit(1)
PY
    }
    check_fields "$saved" "$(winpath "$work/café 1.bmp")" "$(winpath "$work/图片 2.bmp")"
    echo "ok: saved as $saved with the pictures' full paths"
    again="$work/again.mor"
    drive saveas "$(winpath "$again")" "$(winpath "$again")" || fail "the driver ended with $? on the saved project"
    check_fields "$again" "café 1.bmp" "图片 2.bmp"
    echo "ok: the saved project opened and was saved beside its pictures with their bare names"
    ;;
movie_cancel)
    quiet_tutorial
    work="$oracle/movie-cancel"
    rm -rf "$work"
    mkdir -p "$work"
    write_project "$work"
    recent_project "$work/three.mor"
    record="$work/opened.txt"
    associate_movies "$record"
    drive movie 0 10 "$(winpath "$work/clip")" "$(winpath "$record")" cancel
    # Nothing written, nothing opened.
    [ ! -e "$record" ] || { echo "FAIL: the shell was handed $(cat "$record")" >&2; exit 1; }
    left="$(find "$work" -mindepth 1 ! -name source.bmp ! -name target.bmp ! -name three.mor)"
    [ -z "$left" ] || { echo "FAIL: a cancelled movie left $left" >&2; exit 1; }
    echo "ok: the cancelled compressor choice ended the movie, leaving nothing"
    ;;
*)
    echo "unknown case $case_name" >&2
    exit 2 ;;
esac
