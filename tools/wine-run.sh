#!/usr/bin/env bash
# Runs a Windows program under Wine for the tests, with a Wine prefix, HOME and
# Xvfb display of its own kept in a state folder inside the build folder.
#
#   wine-run.sh STATE --start [LIST] prepare the prefix, start Xvfb and a wineserver;
#                                    the programs named in the file LIST (a
#                                    name a line) get unmanaged windows
#   wine-run.sh STATE --stop         stop them again
#   wine-run.sh STATE PROGRAM ARGS   run PROGRAM; its exit code is passed through
#
# SUITE_XVFB_SCREEN gives the display's size at --start (1280x1024x24 when
# unset), for tests of how a program meets a small screen.
#
# A test that drives or reads the screen, the focus or the pointer runs in a
# state of its own, STATE/own/NAME: its own Xvfb display, wineserver and
# prefix, so that it runs beside the others instead of alone. Its prefix
# starts as a copy of STATE/template, which --start makes from the prepared
# prefix (once per version of it), so no own state waits for a wineboot;
# --stop stops the own states too.
#
# The wineserver is started persistent so that one serves a whole test run
# instead of one per program; it also ends by itself a while after its last
# client, should --stop never come.
#
# The session's desktop process is started here, with no program's output
# inherited, and kept up by a small keeper until --stop (or until no program
# has started for ten minutes). Otherwise the first program that opened a
# window would start it: the desktop process would inherit that program's
# output and hold it open for as long as any other program of the session
# runs, so that CTest would wait minutes for a program that had long ended.
# Programs also run through run-until-exit.py, which returns when the program
# ends whatever else still holds its output.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

state="$(mkdir -p "$1" && cd "$1" && pwd)"
shift

export WINEPREFIX="$state/prefix"
export HOME="$state/home"
export WINEDEBUG="${SUITE_WINEDEBUG:--all}"
export WINEARCH=win64
# No Mono or Gecko installers: the tests need neither, and nothing may be
# downloaded. No debugger either: a crashing program ends at once with its
# error instead of waiting for a debugger until the test's time-out.
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
unset WINELOADERNOEXEC || true

wine_bin="$(command -v wine64 || true)"
[ -n "$wine_bin" ] || wine_bin=/usr/lib/wine/wine64
server_bin="$(command -v wineserver || true)"
[ -n "$server_bin" ] || server_bin=/usr/lib/wine/wineserver64

xvfb_alive() {
    [ -f "$state/xvfb.pid" ] && kill -0 "$(cat "$state/xvfb.pid")" 2>/dev/null
}

start_xvfb() {
    xvfb_alive && return
    rm -f "$state/xvfb.pid" "$state/display"
    # A wineserver left from an earlier display keeps a desktop drawn on a
    # display that is gone: no window could be created through it.
    "$server_bin" -k 2>/dev/null || true
    "$server_bin" -w 2>/dev/null || true
    # -displayfd lets Xvfb pick a free display and tell us its number. Two
    # servers started at the same moment elsewhere on the machine can pick
    # the same one; the loser ends at once, and we try again.
    local attempt i pid
    for attempt in 1 2 3 4 5; do
        : > "$state/display.tmp"
        setsid Xvfb -displayfd 3 -screen 0 "${SUITE_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -nolisten unix \
            3>"$state/display.tmp" 9>&- </dev/null >"$state/xvfb.log" 2>&1 &
        pid=$!
        echo "$pid" > "$state/xvfb.pid"
        for i in $(seq 1 100); do
            if [ -s "$state/display.tmp" ]; then
                echo ":$(tr -d '[:space:]' < "$state/display.tmp")" > "$state/display"
                return
            fi
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill "$pid" 2>/dev/null || true
        sleep "0.$((RANDOM % 9 + 1))"
    done
    echo "wine-run: Xvfb did not start; see $state/xvfb.log" >&2
    exit 1
}

keeper_alive() {
    [ -f "$state/keeper.pid" ] && kill -0 "$(cat "$state/keeper.pid")" 2>/dev/null
}

# Starts the keeper, a Wine program that only waits (cmd reading a pipe that
# never brings a line) and so keeps the session's desktop up, then the desktop
# process itself. The pipe's writer ends, and with it the keeper, once no
# program has started for ten minutes or the display is gone.
start_desktop() {
    rm -f "$state/keeper.fifo"
    mkfifo "$state/keeper.fifo"
    touch "$state/last-run"
    setsid bash -c 'while kill -0 "$1" 2>/dev/null &&
                          [ $(($(date +%s) - $(stat -c %Y "$2"))) -lt 600 ]; do
                        sleep 15
                    done' feeder "$(cat "$state/xvfb.pid")" "$state/last-run" \
        9>&- </dev/null >"$state/keeper.fifo" 2>/dev/null &
    echo "$!" > "$state/keeper-feeder.pid"
    setsid "$wine_bin" cmd.exe 9>&- <"$state/keeper.fifo" >/dev/null 2>&1 &
    echo "$!" > "$state/keeper.pid"
    # Asking for the desktop window starts the desktop process and returns
    # once it is up.
    "$wine_bin" rundll32.exe user32.dll,GetDesktopWindow 9>&- </dev/null >/dev/null 2>&1 || true
}

# The state whose template an own state's prefix is copied from; empty for
# a state that is not an own one.
template_state() {
    local parent
    parent="$(dirname "$state")"
    [ "$(basename "$parent")" = own ] && [ -f "$(dirname "$parent")/template/.made" ] || return 0
    dirname "$parent"
}

# copy_prefix FROM TO: a copy of a prefix in which the built-in DLLs (nearly
# all of its size, and never written) are linked instead of copied.
copy_prefix() {
    local dlls=drive_c/windows/system32
    rm -rf "$2"
    mkdir -p "$2"
    (cd "$1" && tar --exclude="./$dlls" -cf - .) | (cd "$2" && tar -xpf -)
    if [ -d "$1/$dlls" ]; then
        cp -al "$1/$dlls" "$2/$dlls"
    fi
}

# An own state's prefix: a copy of the template, made again when the template
# is newer.
seed_prefix() {
    local from
    from="$(template_state)"
    [ -n "$from" ] || return 0
    [ -f "$WINEPREFIX/.suite-seeded" ] && [ "$WINEPREFIX/.suite-seeded" -nt "$from/template/.made" ] && return 0
    "$server_bin" -k 2>/dev/null || true
    "$server_bin" -w 2>/dev/null || true
    copy_prefix "$from/template" "$WINEPREFIX"
    rm -f "$WINEPREFIX/.made"
    touch "$WINEPREFIX/.suite-seeded"
}

# Makes STATE/template from the prepared prefix when it has none of this
# version: the server is stopped first, so that the registry is on disk, and
# started again.
make_template() {
    local template="$state/template"
    [ -z "$(template_state)" ] || return 0
    if [ -f "$template/.made" ] && [ "$template/.made" -nt "$WINEPREFIX/.suite-ready" ] &&
        [ "$template/.made" -nt "$WINEPREFIX/.suite-fonts" ] &&
        { [ ! -f "$state/unmanaged.applied" ] || [ "$template/.made" -nt "$state/unmanaged.applied" ]; }; then
        return 0
    fi
    stop_wine
    rm -rf "$template"
    copy_prefix "$WINEPREFIX" "$template.tmp"
    touch "$template.tmp/.made"
    mv "$template.tmp" "$template"
    start_wine
}

start_wine() {
    mkdir -p "$HOME"
    export DISPLAY="$(cat "$state/display")"
    touch "$state/last-run"
    # A keeper that runs means a server, its services and the desktop that run.
    keeper_alive && return
    seed_prefix
    setsid "$server_bin" -p600 9>&- </dev/null >/dev/null 2>&1 || true
    if [ ! -f "$WINEPREFIX/.suite-ready" ]; then
        "$wine_bin" wineboot --init 9>&- </dev/null >"$state/wineboot.log" 2>&1 || true
        "$server_bin" -w || true
        setsid "$server_bin" -p600 9>&- </dev/null >/dev/null 2>&1 || true
        touch "$WINEPREFIX/.suite-ready"
    fi
    # Tahoma and MS Shell Dlg fall back to DejaVu Sans here, which has no
    # Chinese: linking it to WenQuanYi Micro Hei lets Chinese text (the
    # skinned system menu's) render, while Latin text keeps its font.
    if [ ! -f "$WINEPREFIX/.suite-fonts" ] &&
        "$wine_bin" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
            /v 'DejaVu Sans' /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f \
            9>&- </dev/null >>"$state/wineboot.log" 2>&1; then
        touch "$WINEPREFIX/.suite-fonts"
    fi
    # Bring up Wine's own services now, with no test's output pipe inherited:
    # a service started by a test program would hold CTest's pipe open.
    "$wine_bin" cmd /c exit 9>&- </dev/null >/dev/null 2>&1 || true
    start_desktop
}

# Without a window manager, Wine waits two seconds for one at every managed
# window that hides. The programs of the list get unmanaged windows instead
# (through their AppDefaults keys), those no longer on it lose the setting.
apply_unmanaged() {
    local list="$1" applied="$state/unmanaged.applied" reg="$WINEPREFIX/drive_c/suite-unmanaged.reg"
    [ -n "$list" ] && [ -f "$list" ] || return 0
    ! cmp -s "$list" "$applied" || return 0
    local key='HKEY_CURRENT_USER\Software\Wine\AppDefaults' program
    {
        printf 'REGEDIT4\r\n\r\n'
        if [ -f "$applied" ]; then
            while IFS= read -r program; do
                if [ -n "$program" ]; then printf '[-%s\\%s\\X11 Driver]\r\n\r\n' "$key" "$program"; fi
            done < "$applied"
        fi
        while IFS= read -r program; do
            if [ -n "$program" ]; then printf '[%s\\%s\\X11 Driver]\r\n"Managed"="N"\r\n\r\n' "$key" "$program"; fi
        done < "$list"
    } > "$reg"
    "$wine_bin" regedit /S 'C:\suite-unmanaged.reg' 9>&- </dev/null >/dev/null 2>&1
    cp "$list" "$applied"
}

# Waits until the server and the display are really gone: a run started right
# after would otherwise find a dying wineserver whose desktop still points at
# the old display, and no window could be created.
stop_wine() {
    # The feeder leads a process group of its own (setsid): its sleep goes too.
    if [ -f "$state/keeper-feeder.pid" ]; then
        kill -- "-$(cat "$state/keeper-feeder.pid")" 2>/dev/null || true
    fi
    rm -f "$state/keeper.pid" "$state/keeper-feeder.pid" "$state/keeper.fifo"
    "$server_bin" -k 2>/dev/null || true
    "$server_bin" -w 2>/dev/null || true
}

stop_all() {
    stop_wine
    if xvfb_alive; then
        local pid i
        pid="$(cat "$state/xvfb.pid")"
        kill "$pid" 2>/dev/null || true
        for i in $(seq 1 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
    fi
    rm -f "$state/xvfb.pid" "$state/display"
}

# Start-up is serialised: CTest may start several programs at once.
exec 9>"$state/lock"
flock 9
case "${1:-}" in
--start)
    start_xvfb
    start_wine
    apply_unmanaged "${2:-}"
    make_template
    exit 0 ;;
--stop)
    stop_all
    flock -u 9
    for own in "$state"/own/*/; do
        if [ -d "$own" ]; then "$0" "$own" --stop & fi
    done
    wait
    exit 0 ;;
"")
    echo "usage: wine-run.sh STATE (--start | --stop | PROGRAM [ARGS...])" >&2
    exit 2 ;;
esac
start_xvfb
start_wine
flock -u 9
exec 9>&-

exec python3 "$here/run-until-exit.py" "$wine_bin" "$@"
