#!/usr/bin/env bash
# Registers Tagloom.dll by regsvr32 in the tests' Wine prefix, for the tests
# of its clients:  register_tagloom.sh RUNNER STATE DLL
set -euo pipefail
runner="$1"
state="$2"
dll="$("$runner" "$state" winepath -w "$3" | tr -d '\r')"
exec "$runner" "$state" regsvr32 /s "$dll"
