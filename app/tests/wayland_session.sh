# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the tests that start the program on a Wayland compositor: sourced after
# x11_session.sh, not run; it uses that file's $work, pids, fail and wait_for.
#
# The compositor is weston, with its X11 back end, as a window in Xvfb: xdotool types into that
# window, and weston hands the keys on to its Wayland clients. wl-copy and wl-paste (wl-clipboard)
# stand for other Wayland programs on the clipboard. The program is started on Wayland alone (no
# DISPLAY), with WAYLAND_DEBUG=1: its standard error is then its protocol log, every request it
# made and every event it got, from which the test tells which of its windows has the keyboard
# focus and what it tells the input method. Menus are chosen by caption through the accessibility
# bus, which Qt serves on Wayland as on X.
#
# Defines:
#   start_wayland_session       starts Xvfb and openbox (start_x_session), weston in them, and a
#                               session bus with the accessibility bus on it; exports
#                               WAYLAND_DISPLAY (a socket in x11_session.sh's XDG_RUNTIME_DIR,
#                               by a short path through /tmp) and DBUS_SESSION_BUS_ADDRESS;
#                               returns once weston takes clients and its window has the X focus
#   start_wayland_program PROGRAM
#                               starts PROGRAM on Wayland, its protocol log in $work/protocol.log
#                               and any other output in $work/program.log, and returns once its
#                               window "Zarvento :: Ulbera" has the keyboard focus; $app is its id,
#                               $PROGRAM_QT_VERSION the version of the Qt it runs with
#   program_qt_older_than VERSION
#                               succeeds where that Qt is older than VERSION
#   focus_is TITLE              succeeds while the program's window titled TITLE has the keyboard
#                               focus ("(popup)" for a menu)
#   wait_for_focus TITLE [WHAT] waits up to 30 s for focus_is TITLE, then for a control of that
#                               window to have the focus as the program sees it (see
#                               wait_until_focused_within in wayland_session.py); fails the test
#                               if not
#   selections_told             prints how many times the program was told what the clipboard
#                               holds, which the compositor does each time the program gets the
#                               keyboard focus
#   choose_menu_item MENU ITEM  opens the menu whose caption is MENU with its access key and
#                               chooses the item whose caption is ITEM with Down and Return
#   text_input_requests TITLE   prints what the program told the input method while its text
#                               input was on the window titled TITLE (see wayland_session.py)
#   program_warnings            prints what the program wrote to standard error besides its
#                               protocol log (from Qt 6.8 on, but the accessibility bridge's word
#                               that a client asked about an object already gone)
# and replaces fail, which then also prints those warnings and the end of the protocol log.
wayland_helper="$(dirname "${BASH_SOURCE[0]}")/wayland_session.py"

wayland_session() {
    # pyatspi comes from Debian's package, for Debian's Python: another python3 earlier in PATH
    # would not find it.
    /usr/bin/python3 "$wayland_helper" "$@"
}

# The session bus and the accessibility bus, started as in the real-X tests
# (start_accessibility_bus); their choose_menu_item is replaced below by one that reads the focus
# as Wayland gives it.
source "$(dirname "${BASH_SOURCE[0]}")/../../support/x11/atspi_session.sh"

weston_window_shown() {
    xdotool search --onlyvisible --class '^Weston Compositor$' >"$work/weston-window" 2>/dev/null
}

start_wayland_session() {
    start_x_session 1400x1000
    # Nothing moves by itself: windows appear, take the focus and close at once, with no fade
    # during which keys would go astray, and the screen never dims or locks. The input method is
    # weston's own on-screen keyboard, which it starts by itself; through it the program's text
    # input is active and its content type and surrounding text are sent.
    cat >"$work/weston.ini" <<'EOF'
[core]
idle-time=0

[shell]
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
panel-position=none
background-color=0xff204060
EOF
    # A Unix socket's path holds at most 107 bytes, and the runtime folder lies in the build, as
    # deep as the checkout: weston makes its socket there through a short link to the folder, in
    # a folder of the session's own in /tmp that goes with the session, and the clients reach it
    # by that path.
    wayland_link_folder=$(mktemp -d /tmp/ulbera-wayland.XXXXXX)
    ln -s "$XDG_RUNTIME_DIR" "$wayland_link_folder/runtime"
    XDG_RUNTIME_DIR="$wayland_link_folder/runtime" \
        weston --backend=x11-backend.so --use-pixman --width=1280 --height=900 \
        --socket=wayland-test --config="$work/weston.ini" --log="$work/weston.log" \
        >"$work/weston.out" 2>&1 &
    weston_pid=$!
    pids+=("$weston_pid")
    wait_for 30 test -S "$XDG_RUNTIME_DIR/wayland-test" || fail "weston did not start"
    export WAYLAND_DISPLAY="$wayland_link_folder/runtime/wayland-test"
    wait_for 30 weston_window_shown || fail "weston's window did not appear"
    xdotool windowactivate --sync "$(head -n 1 "$work/weston-window")" ||
        fail "weston's window did not take the X focus"
    start_accessibility_bus
}

# weston ends its clients, then itself; the X server must outlive it.
stop_wayland_session() {
    if [ -n "${weston_pid:-}" ]; then
        [ -z "${app:-}" ] || kill "$app" 2>/dev/null || true
        kill "$weston_pid" 2>/dev/null || true
        wait "$weston_pid" 2>/dev/null || true
        weston_pid=
    fi
    # The link alone: its target is the runtime folder, which cleanup checks and removes.
    if [ -n "${wayland_link_folder:-}" ]; then
        rm -f "$wayland_link_folder/runtime"
        rmdir "$wayland_link_folder"
        wayland_link_folder=
    fi
}
trap 'status=$?; stop_wayland_session; cleanup $status' EXIT

# Qt 6.8's accessibility bridge warns when a client asks about an object that is gone by the time
# the question comes (a menu or a dialog that has just closed, which the test's own reader and the
# bus's registry may still ask about); not seen with Qt 6.4.2. That line is Qt's answer to another
# program, not a warning of the program's own, and is left out from Qt 6.8 on.
gone_object_warning='^qt\.accessibility\.atspi: Could not find accessible on path: "/org/a11y/atspi/accessible/[0-9]*"$'
program_warnings() {
    [ -f "$work/protocol.log" ] || return 0
    if [ -n "${PROGRAM_QT_VERSION:-}" ] && ! program_qt_older_than 6.8; then
        grep -v '^\[ *[0-9.]*\] ' "$work/protocol.log" | grep -v -e "$gone_object_warning" || true
    else
        grep -v '^\[ *[0-9.]*\] ' "$work/protocol.log" || true
    fi
}

fail() {
    echo "FAIL: $*" >&2
    [ -s "$work/program.log" ] && sed 's/^/  program: /' "$work/program.log" >&2
    program_warnings | sed 's/^/  program: /' >&2
    [ -s "$work/protocol.log" ] && tail -n 30 "$work/protocol.log" | sed 's/^/  protocol: /' >&2
    exit 1
}

focus_is() { # TITLE
    [ "$(wayland_session focus "$work/protocol.log")" = "$1" ]
}

wait_for_focus() { # TITLE [WHAT]
    wait_for 30 focus_is "$1" ||
        fail "${2:+$2: }the window '$1' did not get the keyboard focus" \
            "(it is on '$(wayland_session focus "$work/protocol.log")')"
    # The compositor has given the window the keyboard; keys are typed only once the program
    # has given it to a control of the window too.
    if [ "$1" != "(popup)" ]; then
        wayland_session focused-within "$1" ||
            fail "${2:+$2: }no control of the window '$1' got the focus"
    fi
}

# The version of the Qt that PROGRAM runs with, from the file of Qt Core that the dynamic loader
# finds for it: "6.4.2" for libQt6Core.so.6.4.2.
qt_version_of() { # PROGRAM
    local core
    core=$(ldd "$1" | awk '$1 ~ /^libQt6Core\.so/ { print $3 }')
    [ -n "$core" ] || return 1
    core=$(readlink -f "$core")
    echo "${core##*.so.}"
}

# Whether the program's Qt is older than VERSION (start_wayland_program tells which it is).
program_qt_older_than() { # VERSION
    local older
    older=$(printf '%s\n' "$PROGRAM_QT_VERSION" "$1" | sort -V | head -n 1)
    [ "$PROGRAM_QT_VERSION" != "$1" ] && [ "$older" = "$PROGRAM_QT_VERSION" ]
}

start_wayland_program() { # PROGRAM
    PROGRAM_QT_VERSION=$(qt_version_of "$1") || fail "no Qt Core found for $1"
    # In a sanitized build, LeakSanitizer is off for the program here: Qt 6.4's Wayland platform
    # never frees the data of a copy that it put on the clipboard, nor its display's objects at
    # the end, and Qt 6.8's still leaves its display's objects and its keyboard's state: memory
    # the program cannot free. The X11 tests look for leaks; every other check of
    # the sanitizers holds here too.
    env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$1" \
        >"$work/program.log" 2>"$work/protocol.log" &
    app=$!
    pids+=("$app")
    wait_for_focus 'Zarvento :: Ulbera' "the program's start"
}

selections_told() {
    wayland_session selections "$work/protocol.log"
}

choose_menu_item() { # MENU ITEM
    wayland_session choose-menu-item "$1" "$2" || fail "could not choose '$2' in the menu '$1'"
}

text_input_requests() { # TITLE
    wayland_session text-input "$work/protocol.log" "$1"
}
