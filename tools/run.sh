#!/usr/bin/env bash
# Sets up the machine, builds the win64 flavour and starts a program on the
# sample folder that the build makes:
#
#   tools/run.sh              Pictarine, browsing the sample folder, with
#                             Tagloom registered
#   tools/run.sh warpwright   Warpwright in the sample folder, whose file
#                             dialogs open there; its first recent project
#                             morphs two of the sample pictures
#
# Uses the desktop's display when there is one, else a private Xvfb display.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root="$(pwd)"

program_name="${1:-pictarine}"
case "$program_name" in
pictarine | warpwright) ;;
*)
    echo "usage: tools/run.sh [pictarine | warpwright]" >&2
    exit 2 ;;
esac

tools/setup.sh
cmake --preset win64 >/dev/null
cmake --build --preset win64

build="$root/build/win64"
samples="$build/samples"
state="$build/wine"
folder="$(cd "$samples" && pwd)"

# Runs a Windows program on the desktop's display, else on the private one.
run_wine() {
    if [ -n "${DISPLAY:-}" ]; then
        wine "$@"
    else
        "$root/tools/wine-run.sh" "$state" "$@"
    fi
}
# The Windows name of a Unix path (Z:\...).
windows_path() { run_wine winepath -w "$1" 2>/dev/null | tr -d '\r'; }

if [ "$program_name" = pictarine ]; then
    program="$build/pictarine/browser/Pictarine.exe"
    tagloom="$(cd "$build/tagloom/com" && pwd)/Tagloom.dll"
    # Tagloom, the EXIF server, is registered in the prefix as an installer
    # registers it: without it the EXIF panel and badges stay empty.
    run_wine regsvr32 /s "$(windows_path "$tagloom")"
    winfolder="$(windows_path "$folder")"
    if [ -n "${DISPLAY:-}" ]; then
        exec wine "$program" "$winfolder"
    fi
    exec tools/wine-run.sh "$state" "$program" "$winfolder"
fi

program="$build/warpwright/app/frame/Warpwright.exe"
project="$(windows_path "$folder/sunrise-to-sunset.mor")"
recent='HKCU\Software\Corvalene\Warpwright\Warpwright\Recent File List'
if [ -z "${DISPLAY:-}" ]; then
    # A private display has no window manager: as in the tests, only Wine
    # itself can size the maximised frame to the display, so its windows are
    # unmanaged. The sample project is the first recent one.
    run_wine reg add 'HKCU\Software\Wine\AppDefaults\Warpwright.exe\X11 Driver' \
        /v Managed /d N /f >/dev/null 2>&1
    run_wine reg add "$recent" /v File1 /d "$project" /f >/dev/null 2>&1
elif ! run_wine reg query "$recent" /v File1 >/dev/null 2>&1; then
    # The desktop's own prefix: the sample project only into an empty list.
    run_wine reg add "$recent" /v File1 /d "$project" /f >/dev/null 2>&1
fi
cd "$folder"
if [ -n "${DISPLAY:-}" ]; then
    exec wine "$program"
fi
exec "$root/tools/wine-run.sh" "$state" "$program"
