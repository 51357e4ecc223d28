#!/usr/bin/env bash
# The processor time Pictarine takes while its hot-key thread polls the keys
# and nothing is pressed, against Wine's own Notepad doing nothing in the same
# display and prefix. Pictarine starts on an empty folder with the hot key
# Ctrl+R chosen and is left to settle for 10 s after its window shows; then
# it is measured for 10 s three times: before any capture ("unarmed"), with
# the capture dialog open (its Capture tool button clicked), and after "&Ok"
# armed the hot key. Notepad is started, settled and measured the same way.
# A figure is the process's user and system time over the span (from /proc)
# as a percentage of one core; the wineserver's share over the same span is
# printed beside it, since every key-state read may be a request to it, and
# so is the busiest thread's (the polling one: the main thread waits for
# messages).
# Usage: hotkey_idle_vs_notepad.sh "<wine runner>" <Pictarine.exe> <window_probe.exe>
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
bench_runner "$1"
pictarine=$(realpath "$2")
probe=$(realpath "$3")
# The runner is "wine-run.sh STATE": the prefix and display are the state's.
state=${runner[1]}
prefix="$state/prefix"
span=10
settle=10
bench_workdir
mkdir "$work/program" "$work/empty"
cp "$pictarine" "$work/program/Pictarine.exe"
printf '[Startup]\r\nShowTips=0\r\n[Self]\r\nLeft=0\r\nTop=0\r\nWidth=1024\r\nHeight=740\r\n[ScreenCapture]\r\nMethod=Hotkey\r\nHotkey1=0\r\nHotkey2=28\r\nMulipleCapture=1\r\nHideSelf=0\r\nSaveFormat=Bmp\r\nTarget=Desktop\r\n' \
    > "$work/program/Pictarine.ini"
display=$(cat "$state/display")
title=' Screen capture setup'

ticks_per_second=$(getconf CLK_TCK)
# User plus system time in clock ticks of /proc/PATH/stat; the name before
# them may hold blanks ("hot key").
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
# The process of this prefix whose command name is NAME (as /proc shows it).
process_of() {
    local pid
    for pid in $(pgrep -x "$1" || true); do
        if { tr '\0' '\n' < "/proc/$pid/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$prefix"; then
            echo "$pid"
            return
        fi
    done
}
# Starts PROGRAM ARGS through the runner; sets `pid` and `runner_pid` once
# its window shows.
start() {
    local name i
    name=$(basename "$1")
    "${runner[@]}" "$@" > /dev/null 2>&1 &
    runner_pid=$!
    for i in $(seq 1 600); do
        pid=$(process_of "${name:0:15}")
        [ -n "$pid" ] && DISPLAY=$display xdotool search --onlyvisible --pid "$pid" > /dev/null 2>&1 && return
        sleep 0.1
    done
    echo "no window of $name within 60 s" >&2
    return 1
}
stop() {
    local i
    kill "$pid" 2> /dev/null || true
    for i in $(seq 1 50); do
        kill -0 "$pid" 2> /dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2> /dev/null || true
    wait "$runner_pid" 2> /dev/null || true
}
# "THREAD TICKS" of each thread of the process.
thread_ticks() {
    local t
    for t in /proc/"$pid"/task/*; do
        echo "${t##*/} $(cpu_ticks "${t#/proc/}")"
    done 2> /dev/null | sort
}
# "PROGRAM% WINESERVER% BUSIEST-THREAD%" over the span.
measure() {
    local server a b s1 s2 t1 t2 busiest
    server=$(process_of wineserver64)
    [ -n "$server" ] || server=$(process_of wineserver)
    thread_ticks > "$work/threads1"
    a=$(cpu_ticks "$pid"); s1=$(cpu_ticks "$server"); t1=$(date +%s%N)
    sleep "$span"
    b=$(cpu_ticks "$pid"); s2=$(cpu_ticks "$server"); t2=$(date +%s%N)
    thread_ticks > "$work/threads2"
    busiest=$(join "$work/threads1" "$work/threads2" | awk '{ d = $3 - $2; if (d > m) m = d } END { print m + 0 }')
    awk -v a="$a" -v b="$b" -v s1="$s1" -v s2="$s2" -v t1="$t1" -v t2="$t2" -v c="$busiest" -v hz="$ticks_per_second" \
        'BEGIN { span = (t2 - t1) / 1e9; f = hz * span / 100
                 printf "%.2f %.2f %.2f\n", (b - a) / f, (s2 - s1) / f, c / f }'
}
# The screen rectangle the probe prints for ARGS, waited for up to 60 s.
rect_of() {
    local r i
    for i in $(seq 1 120); do
        r=$("${runner[@]}" "$probe" "$@" 2> /dev/null | tr -d '\r' | head -1) && [ -n "$r" ] && { echo "$r"; return; }
        sleep 0.5
    done
    return 1
}
click_rect() { # left top right bottom
    DISPLAY=$display xdotool mousemove $((($1 + $3) / 2)) $((($2 + $4) / 2)) click 1
}

start notepad.exe
sleep "$settle"
notepad=$(measure)
stop

start "$work/program/Pictarine.exe" "$(windows_path "${runner[*]}" "$work/empty")"
sleep "$settle"
unarmed=$(measure)
# shellcheck disable=SC2046
click_rect $(rect_of toolbutton Capture)
rect_of window "$title" > /dev/null
sleep 2
dialog=$(measure)
# shellcheck disable=SC2046
click_rect $(rect_of control "$title" '&Ok')
sleep 2
# The pointer off the window: no key reaches it meanwhile.
DISPLAY=$display xdotool mousemove 1270 1010
armed=$(measure)
"${runner[@]}" "$probe" close > /dev/null 2>&1 || true
sleep 2
stop

echo "Idle over ${span} s, % of one core (load average $(cut -d' ' -f1-3 /proc/loadavg)):"
row() { # label "PROGRAM WINESERVER BUSIEST"
    local program server busiest
    read -r program server busiest <<< "$2"
    printf "  %-34s %6.2f   (busiest thread %5.2f, wineserver %5.2f)   ratio to Notepad %s\n" "$1" "$program" \
        "$busiest" "$server" "$(ratio "$program" "$(awk '{ print $1 }' <<< "$notepad")")"
}
row "Pictarine, hot key unarmed" "$unarmed"
row "Pictarine, capture dialog open" "$dialog"
row "Pictarine, hot key Ctrl+R armed" "$armed"
row "Notepad (Wine's)" "$notepad"
echo "  target: the hot-key thread under 1 % of one core"
