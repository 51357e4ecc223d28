#!/usr/bin/env bash
# tools/oracle-cache.sh makes data once per version of its inputs: a second
# folder (elsewhere, under a name with a space and non-ASCII letters) gets a
# copy, while a changed maker, script beside it or input file makes it anew,
# and a maker that fails leaves nothing behind for the next run.
#   oracle_cache_test.sh ORACLE_CACHE_SCRIPT
set -euo pipefail
cache_script="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SUITE_ORACLE_CACHE="$work/cache"
export MAKER_LOG="$work/made.log"
mkdir -p "$work/tools" "$work/in" "$work/.hidden/fôlder 图"
cat > "$work/tools/maker.sh" <<'MAKER'
#!/usr/bin/env bash
# maker.sh DIR INPUT: copies INPUT into DIR; fails when INPUT holds "fail"
set -euo pipefail
echo "made" >> "$MAKER_LOG"
mkdir -p "$1"
cp "$2" "$1/data.txt"
! grep -q fail "$2"
MAKER
chmod +x "$work/tools/maker.sh"
echo one > "$work/in/input.txt"

failures=0
makes() { wc -l < "$MAKER_LOG" 2>/dev/null || echo 0; }
# run CASE DIR INPUT EXPECTED_MAKES [fails]
run() {
    local status=0
    "$cache_script" "$2" "$work/tools/maker.sh" "$2" "$3" > /dev/null 2>&1 || status=$?
    if [ "${5:-}" = fails ]; then
        [ "$status" -ne 0 ] || { echo "FAIL: $1: the failed making passed"; failures=$((failures + 1)); }
    elif [ "$status" -ne 0 ] || ! cmp -s "$2/data.txt" "$3"; then
        echo "FAIL: $1: DIR does not hold the data"; failures=$((failures + 1))
    fi
    if [ "$(makes)" -ne "$4" ]; then
        echo "FAIL: $1: made $(makes) times, not $4"; failures=$((failures + 1))
    fi
}

run "first run" "$work/a/data" "$work/in/input.txt" 1
run "same inputs, another folder" "$work/.hidden/fôlder 图/data" "$work/in/input.txt" 1
run "same inputs, the first folder again" "$work/a/data" "$work/in/input.txt" 1
cp "$work/in/input.txt" "$work/in/elsewhere.txt"
run "the same content under another name" "$work/b/data" "$work/in/elsewhere.txt" 2
echo two > "$work/in/input.txt"
run "changed input" "$work/a/data" "$work/in/input.txt" 3
echo "# helper" > "$work/tools/helper.py"
run "a new script beside the maker" "$work/a/data" "$work/in/input.txt" 4
echo "# changed" >> "$work/tools/maker.sh"
run "changed maker" "$work/a/data" "$work/in/input.txt" 5
echo fail > "$work/in/input.txt"
run "failing maker" "$work/a/data" "$work/in/input.txt" 6 fails
run "failing maker again" "$work/a/data" "$work/in/input.txt" 7 fails

# A maker run by an interpreter: `env PYTHONPATH=LIB python3 MAKER.py DIR INPUT`.
# The module it imports from LIB and the scripts beside MAKER.py count; the
# byte code Python leaves in LIB does not.
mkdir -p "$work/py/lib" "$work/py/makers"
echo 'WORD = "one"' > "$work/py/lib/words.py"
cat > "$work/py/makers/maker.py" <<'MAKER'
import os, sys, words
with open(os.environ["MAKER_LOG"], "a") as log:
    log.write("made\n")
os.makedirs(sys.argv[1], exist_ok=True)
with open(sys.argv[2]) as src, open(os.path.join(sys.argv[1], "data.txt"), "w") as out:
    out.write(src.read())
MAKER
echo three > "$work/in/input.txt"
# run_py CASE DIR EXPECTED_MAKES
run_py() {
    "$cache_script" "$2" env "PYTHONPATH=$work/py/lib" python3 "$work/py/makers/maker.py" "$2" "$work/in/input.txt" \
        > /dev/null 2>&1 || { echo "FAIL: $1: the making failed"; failures=$((failures + 1)); }
    cmp -s "$2/data.txt" "$work/in/input.txt" || { echo "FAIL: $1: DIR does not hold the data"; failures=$((failures + 1)); }
    if [ "$(makes)" -ne "$3" ]; then
        echo "FAIL: $1: made $(makes) times, not $3"; failures=$((failures + 1))
    fi
}
run_py "an interpreter's maker" "$work/p/data" 8
mkdir -p "$work/py/lib/__pycache__"
echo "byte code" > "$work/py/lib/__pycache__/words.cpython.pyc"
run_py "the same again, with byte code beside the module" "$work/q/data" 8
echo 'WORD = "two"' > "$work/py/lib/words.py"
run_py "a changed module on PYTHONPATH" "$work/p/data" 9
echo "# helper" > "$work/py/makers/helper.py"
run_py "a new script beside the interpreter's maker" "$work/p/data" 10

[ "$failures" -eq 0 ] || exit 1
echo "ok: made once per version of the inputs"
