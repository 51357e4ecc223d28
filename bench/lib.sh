# Shell helpers shared by the bench/*.sh scripts, which source this file.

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

# The median of the microsecond times on standard input, one a line, in
# milliseconds with three decimals.
median_ms() {
    sort -n | awk '{t[NR] = $1} END {printf "%.3f", t[int((NR + 1) / 2)] / 1000}'
}
