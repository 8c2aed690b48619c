# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the real-X tests that read the program as a screen reader does, through the
# accessibility bus (AT-SPI): sourced after x11_session.sh, not run. It uses that file's $work,
# pids, fail and wait_for.
#
# Defines:
#   start_accessibility_bus     starts a session bus of the test's own (dbus-daemon, which starts
#                               no service on demand: session-bus.conf), exported in
#                               DBUS_SESSION_BUS_ADDRESS, and the accessibility bus on it
#                               (at-spi-bus-launcher), and says on it that a screen reader runs,
#                               as a screen reader does when it starts; returns once both buses
#                               answer. Programs started afterwards show themselves on the bus.
#   stop_accessibility_bus      ends both buses
#   atspi COMMAND ARGUMENT...   runs the AT-SPI helper (atspi.py beside this file; see its
#                               commands there) with the system's Python, which holds pyatspi
#   choose_menu_item MENU ITEM  opens the menu whose caption is MENU with its access key and
#                               chooses the item whose caption is ITEM, as a person does, with the
#                               arrow keys and Return; prints nothing, fails the test if it cannot.
#                               The keys it pressed are left in $work/menu-keys.
#   choose_context_menu_item ITEM X Y
#                               the same in the context menu that the pointer's right button opens
#                               at X, Y on the screen
atspi_helper="$(dirname "${BASH_SOURCE[0]}")/atspi.py"
session_bus_config="$(dirname "${BASH_SOURCE[0]}")/session-bus.conf"

atspi() {
    # pyatspi comes from Debian's package, for Debian's Python: another python3 earlier in PATH
    # would not find it.
    # -B: no byte code is written beside the sources.
    /usr/bin/python3 -B "$atspi_helper" "$@"
}

bus_has_name() { # NAME
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'
}

start_accessibility_bus() {
    rm -f "$work/session-bus"
    # The system's session bus but that it starts no service on demand (session-bus.conf).
    dbus-daemon --config-file="$session_bus_config" --nofork --nosyslog --print-address=3 \
        3>"$work/session-bus" >"$work/session-bus.log" 2>&1 &
    session_bus_pid=$!
    pids+=($session_bus_pid)
    wait_for 30 test -s "$work/session-bus" || fail "the session bus (dbus-daemon) did not start"
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/session-bus")
    export DBUS_SESSION_BUS_ADDRESS

    # Its runtime folder and settings are the test's own, so that nothing of the machine's is
    # read or written.
    mkdir -p -m 700 "$work/accessibility-runtime"
    XDG_RUNTIME_DIR="$work/accessibility-runtime" GSETTINGS_BACKEND=memory \
        /usr/libexec/at-spi-bus-launcher >"$work/at-spi-bus.log" 2>&1 &
    bus_launcher_pid=$!
    pids+=($bus_launcher_pid)
    wait_for 30 bus_has_name org.a11y.Bus || fail "the accessibility bus launcher did not start"
    # What a screen reader says when it starts; toolkits show themselves on the bus once it is
    # set.
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.freedesktop.DBus.Properties.Set string:org.a11y.Status \
        string:ScreenReaderEnabled variant:boolean:true >/dev/null \
        || fail "the accessibility bus did not take ScreenReaderEnabled"
    wait_for 30 atspi ping >/dev/null 2>&1 || fail "the accessibility bus does not answer"
}

stop_accessibility_bus() {
    # The launcher ends the accessibility bus it started, whose end ends the registry.
    kill "$bus_launcher_pid" "$session_bus_pid" 2>/dev/null || true
    wait "$bus_launcher_pid" "$session_bus_pid" 2>/dev/null || true
    unset DBUS_SESSION_BUS_ADDRESS
}

choose_menu_item() { # MENU ITEM
    atspi choose-menu-item "$1" "$2" >"$work/menu-keys" \
        || fail "could not choose '$2' in the menu '$1'"
}

choose_context_menu_item() { # ITEM X Y
    atspi choose-context-menu-item "$1" "$2" "$3" >"$work/menu-keys" \
        || fail "could not choose '$1' in the context menu"
}
