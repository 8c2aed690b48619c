#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the built program in a real X server, encodes a message through the menu and the key
# prompt, then undoes and redoes the command as a user would: Ctrl+Z, and Deshacer and Rehacer
# in the text area's context menu, each item chosen by its caption through the accessibility bus
# (atspi_session.sh). After each step the text is read through the clipboard.
#   undo_test.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/../../support/x11/x11_session.sh"
source "$(dirname "$0")/../../support/x11/atspi_session.sh"

start_x_session
start_accessibility_bus
start_program "$program"

# Succeeds once the text area, copied out whole, holds exactly the expected text.
holds() {
    xdotool windowactivate --sync "$wid" key ctrl+a ctrl+c
    xclip -o -selection clipboard >"$work/text" 2>/dev/null && [ "$(cat "$work/text")" = "$1" ]
}
expect_text() {
    wait_for 30 holds "$1" || fail "after $2 the text is '$(cat "$work/text")', not '$1'"
    echo "ok: $2"
}
# Opens the text area's context menu with the pointer and chooses the item of that caption.
from_context_menu() {
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    choose_context_menu_item "$1" $((X + 200)) $((Y + 120))
}

xdotool windowactivate --sync "$wid" type --delay 20 'Hola mundo'
choose_menu_item Archivo Codificar
answer_key_prompt 362514
expect_text 'lmod n uo Ha' "encoding"

xdotool windowactivate --sync "$wid" key ctrl+z
expect_text 'Hola mundo' "Ctrl+Z"
from_context_menu Rehacer
expect_text 'lmod n uo Ha' "Rehacer in the context menu"
from_context_menu Deshacer
expect_text 'Hola mundo' "Deshacer in the context menu"
echo "1 passed, 0 failed"
