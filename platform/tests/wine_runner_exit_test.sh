#!/usr/bin/env bash
# The runner returns when its program ends, even when a process the program
# started (as Wine starts the desktop process for a first window) inherited
# the program's output and runs on: nothing but the reader may hold the output
# once the runner has returned.
#   wine_runner_exit_test.sh RUNNER STATE PROBE
set -euo pipefail
runner="$1"
state="$2"
probe="$3"

work="$(mktemp -d)"
output="$work/output"
mkfifo "$output"
release() { "$runner" "$state" "$probe" release >/dev/null 2>&1 || true; }
trap 'release; rm -rf "$work"' EXIT

"$runner" "$state" "$probe" parent >"$output" 2>&1 &
runner_pid=$!
exec 3<"$output"
status=0
wait "$runner_pid" || status=$?

# Who else holds the output now, by the links of every process's descriptors
# (find reads them all in one process; fd 3 is closed for it).
holders=()
while IFS= read -r fd; do
    pid="${fd#/proc/}"
    pid="${pid%%/*}"
    [ "$pid" != "$$" ] || continue
    holders+=("$pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)")
done < <(find /proc/[0-9]*/fd -mindepth 1 -maxdepth 1 -lname "$output" 3<&- 2>/dev/null)

if [ "${#holders[@]}" -ne 0 ]; then
    echo "FAIL: once the runner returned, its output was still held by:" >&2
    printf '  %s\n' "${holders[@]}" >&2
    exit 1
fi
# No one else writes: what the probe wrote ends here.
cat <&3
if [ "$status" -ne 0 ]; then
    echo "FAIL: the probe ended with $status" >&2
    exit 1
fi
echo "ok: nothing held the output once the runner returned"
