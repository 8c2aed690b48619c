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

# Orca starts only once for a user: another one running (a user's own screen reader, or this test
# run twice at once) makes it end at once.
! pgrep -u "$(id -u)" -x orca >/dev/null ||
    fail "another Orca runs for this user, and Orca starts only once a user"
# Orca keeps its settings and caches in the home folder, which the X session helper makes the
# test's own.
start_x_session
start_accessibility_bus
start_program "$program"
trap 'status=$?; kill "$(cat "$work/orca.log.pid" 2>/dev/null)" 2>/dev/null || true; cleanup $status' EXIT
/usr/bin/python3 -B "$(dirname "$0")/orca_journey_test.py" "$work/orca.log" ||
    fail "Orca said something else"
