#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the built program in a real X server, encodes a message through the menu and the key
# prompt, then undoes and redoes the command as a user would: Ctrl+Z, and Deshacer and Rehacer
# in the text area's context menu. After each step the text is read through the clipboard.
#   undo_test.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/../../support/x11/x11_session.sh"

start_x_session
start_program "$program"

# Succeeds once the text area, copied out whole, holds exactly the expected text.
holds() {
    xdotool windowactivate --sync "$wid" key ctrl+a ctrl+c
    xclip -o -selection clipboard >"$work/text" 2>/dev/null && [ "$(cat "$work/text")" = "$1" ]
}
expect_text() {
    wait_for 10 holds "$1" || fail "after $2 the text is '$(cat "$work/text")', not '$1'"
    echo "ok: $2"
}
# Chooses the context menu's item at the given place (1 Deshacer, 2 Rehacer).
from_context_menu() {
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    # No --sync: it waits for the pointer to move, and from the second call on it is already there.
    # The server takes the move before the click either way.
    xdotool mousemove $((X + 200)) $((Y + 120)) click 3
    sleep 0.3
    local downs=()
    for ((i = 0; i < $1; i++)); do downs+=(Down); done
    xdotool key "${downs[@]}" Return
}

xdotool windowactivate --sync "$wid" type --delay 20 'Hola mundo'
xdotool key alt+a Return
answer_key_prompt 362514
expect_text 'lmod n uo Ha' "encoding"

xdotool windowactivate --sync "$wid" key ctrl+z
expect_text 'Hola mundo' "Ctrl+Z"
from_context_menu 2
expect_text 'lmod n uo Ha' "Rehacer in the context menu"
from_context_menu 1
expect_text 'Hola mundo' "Deshacer in the context menu"
echo "1 passed, 0 failed"
