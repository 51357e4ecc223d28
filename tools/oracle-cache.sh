#!/usr/bin/env bash
# Runs a test's maker of oracle data once per version of its inputs, and
# hands every later run (the other build flavour, the next run, another
# checkout on the machine) a copy of what it made.
#
#   oracle-cache.sh DIR COMMAND [ARGS...]
#
# COMMAND makes the data into DIR, which one of its arguments names. What it
# made is kept in ${SUITE_ORACLE_CACHE:-~/.cache/imaging-suite/oracle}/KEY and
# copied into DIR; a run that finds KEY made only copies. KEY is a hash of:
#   - COMMAND and its arguments, where an argument that names an existing file
#     or folder counts by its content (so a build folder's art counts by its
#     pictures, not by where the build lies), as does the value of an argument
#     NAME=VALUE whose VALUE names one (PYTHONPATH=folder for an interpreter),
#     and DIR by its role only;
#   - the scripts beside every script argument (*.sh, *.py in its folder),
#     which it may call: beside COMMAND, or beside a script handed to python3;
#   - the versions of the Debian packages the suite installs
#     (tools/packages.txt: ImageMagick, netpbm, libjpeg's tools...) and of the
#     dependency builds (libpng's PngSuite comes from its source).
# So a changed script, fixture or tool makes the data anew; nothing else does.
# Data no run has used for two weeks is removed when a newer version is used.
set -euo pipefail

dir="$1"
shift
[ $# -ge 1 ] || { echo "usage: oracle-cache.sh DIR COMMAND [ARGS...]" >&2; exit 2; }
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cache="${SUITE_ORACLE_CACHE:-${HOME:-/root}/.cache/imaging-suite/oracle}"
deps="${SUITE_DEPS_DIR:-${HOME:-/root}/.cache/imaging-suite/deps}"

# content PATH: a digest of a file's bytes, or of a folder's names and bytes
# (not counting the byte code Python leaves beside the modules it imported).
content() {
    if [ -d "$1" ]; then
        (cd "$1" && find . -type f -not -path '*/__pycache__/*' -print0 | LC_ALL=C sort -z | xargs -0r sha256sum) | sha256sum | cut -d' ' -f1
    else
        sha256sum < "$1" | cut -d' ' -f1
    fi
}

key="$(
    folders=()
    for arg in "$@"; do
        if [ "$arg" = "$dir" ]; then
            echo "arg <DIR>"
        elif [ -e "$arg" ]; then
            echo "arg $(basename "$arg") $(content "$arg")"
            case "$arg" in *.sh | *.py) [ -f "$arg" ] && folders+=("$(dirname "$arg")") ;; esac
        elif [[ "$arg" == *=* ]] && [ -e "${arg#*=}" ]; then
            echo "arg ${arg%%=*}= $(content "${arg#*=}")"
        else
            echo "arg $arg"
        fi
    done
    printf '%s\n' "${folders[@]}" | LC_ALL=C sort -u | while IFS= read -r folder; do
        [ -n "$folder" ] || continue
        for script in "$folder"/*.sh "$folder"/*.py; do
            [ -f "$script" ] && echo "beside $(basename "$script") $(content "$script")"
        done
    done
    grep -v -e '^#' -e '^[[:space:]]*$' "$repo/tools/packages.txt" |
        xargs dpkg-query -W -f '${Package} ${Version}\n' 2>/dev/null || true
    cat "$deps"/*/deps.cmake 2>/dev/null || true
)"
key="$(basename "$dir")-$(echo "$key" | sha256sum | cut -c1-16)"

mkdir -p "$cache"
exec 9>"$cache/$key.lock"
flock 9
if [ ! -f "$cache/$key/.made" ]; then
    echo "oracle-cache: making $key"
    rm -rf "$cache/$key" "$cache/$key.tmp"
    args=()
    for arg in "$@"; do
        [ "$arg" = "$dir" ] && arg="$cache/$key.tmp"
        args+=("$arg")
    done
    "${args[@]}"
    touch "$cache/$key.tmp/.made"
    mv "$cache/$key.tmp" "$cache/$key"
else
    echo "oracle-cache: $key was made before"
fi
rm -rf "$dir"
mkdir -p "$(dirname "$dir")"
cp -a "$cache/$key" "$dir"
rm -f "$dir/.made"
touch "$cache/$key/.made"

# Older versions of the same data that no run has used for two weeks go,
# unless a run holds them right now.
for old in "$cache/$(basename "$dir")"-*/.made; do
    old="$(dirname "$old")"
    [ "$old" != "$cache/$key" ] && [ -n "$(find "$old/.made" -mtime +14 2>/dev/null)" ] || continue
    (flock -n 8 && rm -rf "$old" "$old.lock") 8>"$old.lock" || true
done
