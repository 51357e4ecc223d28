#!/bin/sh
# Compares the fisheye and twist pixels of the native build with those of
# the Windows build: they must be equal byte for byte. Skipped (77) when the
# native build has not run its tests.
#   same_warp_pixels.sh <native file> <windows file>
if [ ! -f "$1" ]; then
    echo "no native result at $1: run the host flavour's tests first"
    exit 77
fi
cmp "$1" "$2"
