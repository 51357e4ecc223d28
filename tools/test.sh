#!/usr/bin/env bash
# Sets up the machine, builds all three flavours and runs every test:
# the native sanitizer build's and the win64 build's (under Wine). The 32-bit
# build is compiled only: 32-bit programs cannot run on these machines.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

tools/setup.sh

for preset in host win64 win32; do
    echo "== build: $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
done

export CTEST_OUTPUT_ON_FAILURE=1
status=0
echo "== test: host"
ctest --preset host || status=1
echo "== test: win64"
# A Windows test that fails is run once more: under a loaded machine Wine's
# desktop start-up can refuse a program its first window. Every failure is
# still printed with its output above the rerun.
ctest --preset win64 --repeat until-pass:2 || status=1
exit "$status"
