#!/usr/bin/env bash
# Sets up the machine, builds all three flavours and runs every test:
# the native sanitizer build's and the win64 build's (under Wine). Of the
# 32-bit build only the deliverables are compiled: 32-bit programs cannot run
# on these machines.
# At its end (also when a step failed) it prints how long each step took, the
# ten slowest tests and every test that passed only when run again; the
# JUnit files of the runs stay in build/test-results.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

results="$PWD/build/test-results"
rm -rf "$results"
mkdir -p "$results"
trap 'python3 tools/test-report.py "$results"' EXIT

# step LABEL COMMAND...: runs COMMAND and notes how long it took.
step() {
    local label="$1" begin="$SECONDS" status=0
    shift
    "$@" || status=$?
    echo "$((SECONDS - begin)) $label" >> "$results/steps.txt"
    return "$status"
}
# Each flavour builds what its tests run and what it ships (suite_for_tests,
# cmake/SuiteBuildSets.cmake): no benchmarks, and in win32, whose tests do not
# run, the deliverables alone.
build() { cmake --preset "$1" >/dev/null && cmake --build --preset "$1" --target suite_for_tests; }

echo "== setup"
step "setup" tools/setup.sh

for preset in host win64 win32; do
    echo "== build: $preset"
    step "build $preset" build "$preset"
done

export CTEST_OUTPUT_ON_FAILURE=1
status=0
echo "== test: host"
step "test host" ctest --preset host --output-junit "$results/host.xml" || status=1
echo "== test: win64"
# A Windows test that fails is run once more after the others: under a loaded
# machine Wine's desktop start-up can refuse a program its first window. Every
# failure is still printed with its output, and the report names each test
# that passed only the second time.
if ! step "test win64" ctest --preset win64 --output-junit "$results/win64.xml"; then
    echo "== test: win64, the failed tests once more"
    step "test win64, failed tests again" \
        ctest --preset win64 --rerun-failed --output-junit "$results/win64-again.xml" || status=1
fi
exit "$status"
