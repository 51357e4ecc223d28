#!/usr/bin/env bash
# Reads back with ImageMagick the files that imagelib_oracle_test wrote, and
# compares their pixels (and alpha, for icons) with the ones they must hold.
#   check_oracle_files.sh DIR
set -euo pipefail
cd "$1/out"
[ -s list.txt ] || { echo "nothing written"; exit 1; }
status=0
while read -r name; do
    name="${name%$'\r'}"
    convert "$name" -alpha off -depth 8 rgb:- | cmp -s - "$name.rgb" || { echo "$name: pixels differ"; status=1; }
    if [ -e "$name.alpha" ]; then
        convert "$name" -alpha extract -depth 8 gray:- | cmp -s - "$name.alpha" || { echo "$name: alpha differs"; status=1; }
    fi
done < list.txt
echo "checked $(wc -l < list.txt) files"
exit "$status"
