#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Without a display the program says so in one line, with how to run it under a virtual display,
# and ends with status 1 instead of the toolkit's abort.
#   no_display_test.sh PROGRAM
set -euo pipefail
program=$1
status=0
output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR=/nonexistent \
    "$program" 2>&1 </dev/null) || status=$?
echo "$output"
fail() { echo "FAIL: $*" >&2; exit 1; }
[ "$status" -eq 1 ] || fail "it ended with status $status, not 1"
[ "$(printf '%s\n' "$output" | grep -c .)" -eq 1 ] || fail "it said more than one line"
case "$output" in
    *"no hay una pantalla gráfica"*xvfb-run*) ;;
    *) fail "it did not explain that the display is missing and how to use xvfb-run" ;;
esac
echo "1 passed, 0 failed"
