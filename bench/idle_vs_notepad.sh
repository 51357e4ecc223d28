#!/usr/bin/env bash
# The processor time an idle program takes under Wine: Pictarine showing the
# sample folder and Warpwright without a project, against Wine's own Notepad
# doing nothing in the same display and prefix. Each program is started, left
# to settle for 10 s after its first window shows, and then left alone for
# 10 s; the figure is its process's user and system time over that span
# (from /proc) as a percentage of one core. The wineserver's share over the
# same span is printed beside it, since the server works for the program's
# every message.
# Usage: idle_vs_notepad.sh "<wine runner>" <Pictarine.exe> <Warpwright.exe> <sample folder>
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
bench_runner "$1"
pictarine=$(realpath "$2")
warpwright=$(realpath "$3")
samples=$(realpath "$4")
# The runner is "wine-run.sh STATE": the prefix and display are the state's.
state=${runner[1]}
prefix="$state/prefix"
span=10
settle=10

ticks_per_second=$(getconf CLK_TCK)
# User plus system time of a process in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# The process of this prefix whose command name is NAME (as /proc shows it).
process_of() {
    local pid
    for pid in $(pgrep -x "$1" || true); do
        if tr '\0' '\n' < "/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$prefix"; then
            echo "$pid"
            return
        fi
    done
}

# Starts PROGRAM ARGS through the runner, measures it idle and ends it.
# Prints "program PERCENT wineserver PERCENT".
idle_percent() {
    local name pid server runner_pid begin a b s1 s2 t1 t2 i
    name=$(basename "$1")
    "${runner[@]}" "$@" > /dev/null 2>&1 &
    runner_pid=$!
    for i in $(seq 1 600); do
        pid=$(process_of "${name:0:15}")
        [ -n "$pid" ] && DISPLAY=$(cat "$state/display") xdotool search --onlyvisible --pid "$pid" > /dev/null 2>&1 && break
        pid=""
        sleep 0.1
    done
    if [ -z "$pid" ]; then
        echo "no window of $name within 60 s" >&2
        kill "$runner_pid" 2> /dev/null || true
        return 1
    fi
    server=$(process_of wineserver64)
    [ -n "$server" ] || server=$(process_of wineserver)
    sleep "$settle"
    a=$(cpu_ticks "$pid"); s1=$(cpu_ticks "$server"); t1=$(date +%s%N)
    sleep "$span"
    b=$(cpu_ticks "$pid"); s2=$(cpu_ticks "$server"); t2=$(date +%s%N)
    # Ended by a signal: a program may take TERM on one thread only.
    kill "$pid" 2> /dev/null || true
    for i in $(seq 1 50); do
        kill -0 "$pid" 2> /dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2> /dev/null || true
    wait "$runner_pid" 2> /dev/null || true
    awk -v a="$a" -v b="$b" -v s1="$s1" -v s2="$s2" -v t1="$t1" -v t2="$t2" -v hz="$ticks_per_second" \
        'BEGIN { span = (t2 - t1) / 1e9; printf "program %.2f wineserver %.2f\n", (b - a) / hz / span * 100, (s2 - s1) / hz / span * 100 }'
}

winsamples=$("${runner[@]}" winepath -w "$samples" 2> /dev/null | tr -d '\r')
notepad=$(idle_percent notepad.exe)
ours_pictarine=$(idle_percent "$pictarine" "$winsamples")
ours_warpwright=$(idle_percent "$warpwright")

echo "Idle over ${span} s after ${settle} s of settling, % of one core (load average $(cut -d' ' -f1-3 /proc/loadavg)):"
# A row: its label, then the "program P wineserver S" of idle_percent.
line() {
    local program server
    program=$(awk '{ print $2 }' <<< "$2")
    server=$(awk '{ print $4 }' <<< "$2")
    printf "  %-32s %6.2f   (wineserver %5.2f)   ratio to Notepad %s\n" "$1" "$program" "$server" \
        "$(ratio "$program" "$(awk '{ print $2 }' <<< "$notepad")")"
}
line "Pictarine on the sample folder" "$ours_pictarine"
line "Warpwright without a project" "$ours_warpwright"
line "Notepad (Wine's)" "$notepad"
