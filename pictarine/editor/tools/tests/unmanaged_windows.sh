#!/bin/sh
# Lets Wine draw and hide the windows of the named test programs itself.
# The test display has no window manager, and Wine waits two seconds for one
# to withdraw every top-level window that hides; the dialog tests open and
# close dialogs by the hundred.
#
#   unmanaged_windows.sh WINE_RUNNER WINE_STATE PROGRAM.exe...
set -eu
runner="$1"
state="$2"
shift 2
for program in "$@"; do
    "$runner" "$state" reg add "HKCU\\Software\\Wine\\AppDefaults\\$program\\X11 Driver" /v Managed /d N /f >/dev/null
done
