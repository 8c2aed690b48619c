#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the built program in a real X server with its own session bus and accessibility bus, and
# the Orca screen reader on them, and uses the program from the keyboard as an Orca user does,
# checking what Orca says (orca_journey_test.py, which starts Orca and reads its debug log).
#   orca_journey_test.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/../../support/x11/x11_session.sh"
source "$(dirname "$0")/../../support/x11/atspi_session.sh"

# Orca keeps its settings and caches in the home folder, which the X session helper makes the
# test's own.
start_x_session
start_accessibility_bus
start_program "$program"
trap 'status=$?; kill -KILL "$(cat "$work/orca.log.pid" 2>/dev/null)" 2>/dev/null || true
      cleanup $status' EXIT
/usr/bin/python3 -B "$(dirname "$0")/orca_journey_test.py" "$work/orca.log" ||
    fail "Orca said something else"
# The journey started nothing of the desktop's own on the test's session bus (gvfs, say, which
# would mount itself in the runtime folder), and nothing is mounted in the test's folder.
dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.ListNames >"$work/bus-names" || fail "the session bus did not answer"
! grep -q 'org\.gtk\.vfs' "$work/bus-names" || fail "gvfs came up on the test's session bus"
[ -z "$(mounts_below "$work")" ] || fail "mounted in the test's folder: $(mounts_below "$work")"
