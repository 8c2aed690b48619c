#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Without a display the program says so in one line, with how to run it under a virtual display,
# and ends with status 1 instead of the toolkit's abort. Where the display is there but the
# platform cannot start, it says that instead, with the toolkit's reason, and blames no display.
#   no_display_test.sh PROGRAM
set -euo pipefail
program=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

# start ENVIRONMENT...: runs the program so, which must end with status 1 after one line, left in
# $output.
start() {
    local status=0
    output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR=/nonexistent \
        "$@" "$program" 2>&1 </dev/null) || status=$?
    echo "$output"
    [ "$status" -eq 1 ] || fail "it ended with status $status, not 1"
    [ "$(printf '%s\n' "$output" | grep -c .)" -eq 1 ] || fail "it said more than one line"
}

start
case "$output" in
    *"no hay una pantalla gráfica"*xvfb-run*) ;;
    *) fail "it did not explain that the display is missing and how to use xvfb-run" ;;
esac

# A display is named, and the platform asked for does not exist: Qt never reaches the display.
start DISPLAY=:0 QT_QPA_PLATFORM=nonexistent
case "$output" in
    *pantalla*) fail "it blamed the display for a platform that does not exist" ;;
    *"no se pudo iniciar"*'"nonexistent"'*) ;;
    *) fail "it did not say that the platform could not start, with Qt's reason" ;;
esac
echo "2 passed, 0 failed"
