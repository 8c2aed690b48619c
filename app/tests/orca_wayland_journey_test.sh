#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Orca journey (orca_journey_test.py) with the program on a Wayland compositor: weston, with
# its X11 back end, as a window in Xvfb (wayland_session.sh), the program on Wayland alone (no
# DISPLAY), and Orca on the session's buses, with the X server's DISPLAY for its own windows, as
# beside a desktop's Xwayland. xdotool types into weston's window, which hands the keys on to the
# program; Orca hears of them from the program through the accessibility bus, as on X.
#   orca_wayland_journey_test.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/../../support/x11/x11_session.sh"
source "$(dirname "$0")/wayland_session.sh"

unset XDG_CURRENT_DESKTOP KDE_SESSION_VERSION
# Orca keeps its settings and caches in the home folder, which the X session helper makes the
# test's own.
start_wayland_session
start_wayland_program "$program"
trap 'status=$?; kill -KILL "$(cat "$work/orca.log.pid" 2>/dev/null)" 2>/dev/null || true
      stop_wayland_session; cleanup $status' EXIT
/usr/bin/python3 -B "$(dirname "$0")/orca_journey_test.py" "$work/orca.log" \
    --wayland "$work/protocol.log" || fail "Orca said something else"
# As on X: nothing of the desktop's came up on the test's session bus, and nothing is mounted in
# the test's folder.
dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.ListNames >"$work/bus-names" || fail "the session bus did not answer"
! grep -q 'org\.gtk\.vfs' "$work/bus-names" || fail "gvfs came up on the test's session bus"
[ -z "$(mounts_below "$work")" ] || fail "mounted in the test's folder: $(mounts_below "$work")"
