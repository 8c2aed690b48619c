# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the tests that start the program in a real X server: sourced, not run.
#
# Sourcing it makes a work directory ($work, removed on exit), gives the test a home folder and a
# runtime folder of its own in it ($work/home as HOME, $work/runtime as XDG_RUNTIME_DIR, the XDG
# base folders left to their defaults under HOME), so that nothing the test starts writes in the
# user's, ends on exit every process whose id is added to the pids array, and defines:
#   begin_work                  the same afresh: a new $work, home and runtime folder, and no pids,
#                               for a part of a test run in a subshell with its own "trap cleanup
#                               EXIT"
#   cleanup [STATUS]            ends the processes in pids, unmounts anything mounted in $work
#                               (a FUSE file system that a service of the desktop mounted there)
#                               and removes $work; where the test failed (STATUS, or else the
#                               status it is called with, not 0) and ULBERA_KEEP_WORK names a
#                               folder, $work is moved into that folder instead, and its new path
#                               said (the test's own temporary folder is emptied after the tests)
#   fail MESSAGE...             prints the message and the program's log ($work/program.log), exits 1
#   wait_for SECONDS COMMAND... retries the command every 0.1 s until it succeeds; 1 if it never did
#   start_x_session [SIZE [DPI [PANEL]]]
#                               starts Xvfb (SIZE pixels, 1280x800 unless given; DPI dots per inch,
#                               96 unless given, and then also as Xft.dpi, as desktops set it; no
#                               TCP) and openbox, exports DISPLAY, and returns once openbox manages
#                               windows; with PANEL, openbox keeps that many pixels at the bottom
#                               of the screen out of the available area, as a panel there would
#   stop_x_session              ends the X server and openbox that start_x_session started
#   find_window NAME            succeeds once a visible window's title matches the regular
#                               expression NAME, leaving the window ids in $work/wid
#   start_program PROGRAM [WHAT]
#                               starts PROGRAM, its output in $work/program.log, and returns once
#                               its window "Zarvento :: Ulbera" shows, with the process id in $app
#                               and the window id in $wid; WHAT starts the failure message
#   answer_key_prompt KEY [WHAT]
#                               once the key prompt "Clave" shows, types KEY into it and accepts
#                               it, and returns once the prompt has closed
#   gone PID                    whether the process has ended (a child not yet waited for still
#                               shows, as a zombie)
#   hex FILE                    the bytes of FILE in hexadecimal, for a failure's message
#   area_is FILE                the text area of the window $wid holds the bytes of FILE, read
#                               through the primary selection (End, then Ctrl+A selects it anew,
#                               so that the program takes the primary selection back even where its
#                               text was already selected), never the clipboard, which an owner a
#                               paste still reads from would lose; read again until it holds them,
#                               as a drop may still be on its way, or fails naming $name
begin_work() {
    work=$(mktemp -d)
    export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
    mkdir -m 700 "$HOME" "$XDG_RUNTIME_DIR"
    pids=()
}
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME

# The mount points at or below the folder given, deepest first (/proc/self/mountinfo's fifth
# field, with its octal escapes for spaces and such).
mounts_below() {
    awk -v below="$1" '{ path = $5; gsub(/\\040/, " ", path)
                         if (path == below || index(path, below "/") == 1) print path }' \
        /proc/self/mountinfo | sort -r
}

cleanup() {
    local status=${1:-$?}
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    local mount
    while IFS= read -r mount; do
        fusermount3 -u -z "$mount" 2>/dev/null || fusermount -u -z "$mount" 2>/dev/null ||
            umount -l "$mount" 2>/dev/null || echo "could not unmount $mount" >&2
    done < <(mounts_below "$work")
    if [ $status -ne 0 ] && [ -n "${ULBERA_KEEP_WORK:-}" ] &&
        mkdir -p "$ULBERA_KEEP_WORK" && kept=$(mktemp -d "$ULBERA_KEEP_WORK/work.XXXXXX") &&
        cp -a "$work/." "$kept/" 2>/dev/null; then
        echo "The test's work folder is kept (ULBERA_KEEP_WORK): $kept" >&2
    fi
    rm -rf "$work"
}
begin_work
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -s "$work/program.log" ] && sed 's/^/  program: /' "$work/program.log" >&2
    exit 1
}

wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
}

start_x_session() {
    local size=${1:-1280x800} dpi=${2:-96} panel=${3:-0}
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -dpi "$dpi" -nolisten tcp 3>"$work/display" \
        >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    pids+=($xvfb_pid)
    wait_for 30 test -s "$work/display" || fail "Xvfb did not start"
    export DISPLAY=":$(cat "$work/display")"
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM

    # openbox's own configuration, but for the margin that stands for the panel.
    sed "/<margins>/,/<\/margins>/ s|<bottom>[0-9]*</bottom>|<bottom>$panel</bottom>|" \
        /etc/xdg/openbox/rc.xml >"$work/openbox-rc.xml"
    grep -q "<bottom>$panel</bottom>" "$work/openbox-rc.xml" ||
        fail "openbox's configuration has no bottom margin to set"
    # openbox announces itself (_NET_SUPPORTING_WM_CHECK) before it has loaded its theme, and a
    # window mapped in between is never managed and never shown; _OB_THEME comes once it is ready.
    # Under heavy load it has once failed to come within half a minute. With many servers
    # starting and ending at once on the machine, openbox now and then cannot open the new
    # server's display, which the next client opens well; it is then started again.
    local attempt
    for attempt in 1 2 3; do
        openbox --sm-disable --config-file "$work/openbox-rc.xml" >"$work/openbox.log" 2>&1 &
        openbox_pid=$!
        pids+=($openbox_pid)
        wait_for 60 sh -c 'xprop -root _OB_THEME 2>/dev/null | grep -q "= " ||
                           ! kill -0 '"$openbox_pid"' 2>/dev/null' || break
        kill -0 "$openbox_pid" 2>/dev/null && break
        grep -q "Failed to open the display" "$work/openbox.log" && [ "$attempt" -lt 3 ] || break
    done
    xprop -root _OB_THEME 2>/dev/null | grep -q "= " ||
        fail "the window manager did not start: $(tail -n 5 "$work/openbox.log" | tr '\n' ' ')"
    # Only now: the server forgets its resources whenever its last client leaves.
    if [ "$dpi" != 96 ]; then
        echo "Xft.dpi: $dpi" | xrdb -nocpp -merge || fail "xrdb could not set Xft.dpi"
        xrdb -query | grep -q "^Xft.dpi:" || fail "the X server did not keep Xft.dpi"
    fi
}

stop_x_session() {
    kill "$openbox_pid" "$xvfb_pid" 2>/dev/null || true
    wait "$openbox_pid" "$xvfb_pid" 2>/dev/null || true
}

find_window() {
    xdotool search --onlyvisible --name "$1" >"$work/wid" 2>/dev/null
}

start_program() {
    "$1" >"$work/program.log" 2>&1 &
    app=$!
    pids+=($app)
    wait_for 30 find_window '^Zarvento :: Ulbera$' \
        || fail "${2:+$2: }the window 'Zarvento :: Ulbera' did not appear"
    wid=$(head -n 1 "$work/wid")
}

answer_key_prompt() {
    wait_for 30 find_window '^Clave$' || fail "${2:+$2: }no key prompt 'Clave' appeared"
    xdotool windowactivate --sync "$(head -n 1 "$work/wid")" type --delay 20 "$1"
    xdotool key Return
    wait_for 30 sh -c '! xdotool search --onlyvisible --name "^Clave$" >/dev/null' \
        || fail "${2:+$2: }the key prompt 'Clave' did not close when the key was accepted"
}

gone() { ! ps -o stat= -p "$1" | grep -qv Z; }

hex() { od -An -v -tx1 "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }

area_is() {
    wait_for 30 sh -c 'xdotool windowactivate --sync "$3" key End ctrl+a &&
                       timeout 5 xclip -o -selection primary -t UTF8_STRING >"$1" 2>/dev/null &&
                       cmp -s "$1" "$2"' area "$work/area" "$1" "$wid" ||
        fail "$name: the text area holds '$(hex "$work/area")', not '$(hex "$1")'"
}
