#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the built program in a real X server with its own session bus and accessibility bus,
# and uses it as a screen reader user does, listening on the bus as a screen reader listens
# (screen_reader_test.py, which names the checks).
#   screen_reader_test.sh PROGRAM [CHECK...]
set -euo pipefail
program=$1
shift
source "$(dirname "$0")/../../support/x11/x11_session.sh"
source "$(dirname "$0")/../../support/x11/atspi_session.sh"

start_x_session
start_accessibility_bus
start_program "$program"
/usr/bin/python3 -B "$(dirname "$0")/screen_reader_test.py" "$@" || fail "the screen reader heard wrong"
