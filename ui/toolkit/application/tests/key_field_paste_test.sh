#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the key field's paste tests (key_field_paste_test.cpp) where the field reads another
# program's text itself: in a real X server, with xclip as the other program.
#   key_field_paste_test.sh TESTS
set -euo pipefail
tests=$1
source "$(dirname "$0")/../../../../support/x11/x11_session.sh"

start_x_session
"$tests" || fail "the key field did not take a key's size from another program to the byte"
