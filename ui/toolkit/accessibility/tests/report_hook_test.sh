#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the tests of what the accessibility layer relies on of Qt's hooks (report_hook_test.cpp)
# where Qt hands reports on: in a real X server, with an accessibility bus that says a screen
# reader runs.
#   report_hook_test.sh TESTS
set -euo pipefail
tests=$1
source "$(dirname "$0")/../../../../support/x11/x11_session.sh"
source "$(dirname "$0")/../../../../support/x11/atspi_session.sh"

start_x_session
start_accessibility_bus
"$tests" || fail "Qt's hooks for assistive technology do not do what the layer relies on"
