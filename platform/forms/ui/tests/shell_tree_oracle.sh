#!/usr/bin/env bash
# Makes the folder tree the shell-tree test browses, and what another tool
# says of it: the visible child folders as find lists them, and the folder's
# Windows path as winepath gives it.
#   shell_tree_oracle.sh DIR WINE_RUNNER WINE_STATE
set -euo pipefail
dir="$1"
rm -rf "$dir"
mkdir -p "$dir/tree/alpha/inner" "$dir/tree/Beta two" "$dir/tree/gamma.d" "$dir/tree/.hidden" "$dir/tree/Zeta"
touch "$dir/tree/file.txt" "$dir/tree/alpha/picture.jpg"
(cd "$dir/tree" && find . -mindepth 1 -maxdepth 1 -type d ! -name '.*' -printf '%f\n' | sort) > "$dir/expected.txt"
"$2" "$3" winepath -w "$dir/tree" | tr -d '\r' > "$dir/winpath.txt"
test -s "$dir/winpath.txt"
