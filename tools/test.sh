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

status=0
echo "== test: host"
ctest --preset host || status=1
echo "== test: win64"
ctest --preset win64 || status=1
exit "$status"
