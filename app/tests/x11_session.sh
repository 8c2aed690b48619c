# Shared by the tests that start the program in a real X server: sourced, not run.
#
# Sourcing it makes a work directory ($work, removed on exit), ends on exit every process whose id
# is added to the pids array, and defines:
#   fail MESSAGE...             prints the message and the program's log ($work/program.log), exits 1
#   wait_for SECONDS COMMAND... retries the command every 0.1 s until it succeeds; 1 if it never did
#   start_x_session             starts Xvfb (1280 x 800, 96 DPI, no TCP) and openbox, exports DISPLAY
#   find_window NAME            succeeds once a visible window's title matches the regular
#                               expression NAME, leaving the window ids in $work/wid
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FALLO: $*" >&2
    [ -s "$work/program.log" ] && sed 's/^/  programa: /' "$work/program.log" >&2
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
    Xvfb -displayfd 3 -screen 0 1280x800x24 -dpi 96 -nolisten tcp 3>"$work/display" \
        >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    wait_for 20 test -s "$work/display" || fail "Xvfb no arrancó"
    export DISPLAY=":$(cat "$work/display")"
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM

    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    pids+=($!)
    wait_for 20 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' \
        || fail "el gestor de ventanas no arrancó"
}

find_window() {
    xdotool search --onlyvisible --name "$1" >"$work/wid" 2>/dev/null
}
