#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# In a real X server with a window manager: clicks into a QListView and into a BlockListView
# that show the same blocks, sends both the same keys, clicks and wheel turns with xdotool, and
# checks after each step that the two look the same, pixel for pixel.
#   list_views_x11_test.sh SIDE_BY_SIDE_PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/../../../support/x11/x11_session.sh"

start_x_session
"$program" 1000 >"$work/program.log" 2>&1 &
pids+=($!)
wait_for 30 find_window '^list views side by side$' || fail "the window did not appear"
wid=$(head -n 1 "$work/wid")
sleep 0.5 # let the window manager finish framing it

# The steps, each an xdotool command run on the list under focus; the list is at (x0, 10).
steps=("key Down" "key Down" "key Next" "key Next" "key End" "key Prior" "key Up"
       "click 5" "click 5" "click 4" "key Home" "mousemove_list 40 50 click 1" "key Next")

# Runs the steps on the list whose left edge is at x0, saving the list's pixels after each.
run_steps() {
    local side=$1 x0=$2 i=0
    xdotool windowactivate --sync "$wid" mousemove --window "$wid" $((x0 + 20)) 15 click 1
    for step in "${steps[@]}"; do
        case "$step" in
            mousemove_list*)
                read -r _ dx dy rest <<<"$step"
                xdotool mousemove --window "$wid" $((x0 + dx)) $((10 + dy)) $rest ;;
            *) xdotool mousemove --window "$wid" $((x0 + 20)) 40 $step ;;
        esac
        # The pointer leaves the list before the picture, so that no row shows hover.
        xdotool mousemove --window "$wid" $((x0 - 5)) 5
        sleep 0.3
        import -window "$wid" -crop "81x94+$x0+10" +repage "$work/$side-$i.png"
        i=$((i + 1))
    done
}

run_steps plain 10
run_steps fast 110
for i in "${!steps[@]}"; do
    differing=$(compare -metric AE "$work/plain-$i.png" "$work/fast-$i.png" null: 2>&1 || true)
    [ "$differing" = "0" ] ||
        fail "after step $i (${steps[*]:0:i+1}) the lists differ in $differing pixels"
    echo "ok: ${steps[$i]}"
done
echo "1 passed, 0 failed"
