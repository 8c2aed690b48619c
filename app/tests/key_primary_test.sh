#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The key must not leave the program through the X primary selection, where any X client reads
# what a program has selected. In a real X server another program (xclip) owns PRIMARY; the key is
# typed into the prompt of Archivo > Codificar and selected with Shift+Home, and the prompt is
# cancelled: PRIMARY must still be xclip's. The text area, by contrast, keeps the X convention:
# what is selected in it is published to PRIMARY.
#   key_primary_test.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/../../support/x11/x11_session.sh"
source "$(dirname "$0")/../../support/x11/atspi_session.sh"

start_x_session
start_accessibility_bus
start_program "$program"

primary_is() { [ "$(xclip -o -selection primary 2>/dev/null)" = "$1" ]; }

printf 'sentinel' | xclip -quiet -selection primary -i >/dev/null 2>&1 &
pids+=($!)
wait_for 30 primary_is sentinel || fail "xclip did not take the primary selection"

xdotool windowactivate --sync "$wid"
choose_menu_item Archivo Codificar
wait_for 30 find_window '^Clave$' || fail "Codificar did not ask for the key (no window 'Clave')"
prompt=$(head -n 1 "$work/wid")
xdotool windowactivate --sync "$prompt" type --delay 20 '362514'
xdotool key shift+Home
# Escape is handled after Shift+Home, so once the prompt has closed the selection has been made.
xdotool key Escape
wait_for 30 sh -c '! xdotool search --onlyvisible --name "^Clave$" >/dev/null' \
    || fail "the window 'Clave' did not close with Escape"
primary=$(xclip -o -selection primary 2>/dev/null || true)
[ "$primary" = sentinel ] \
    || fail "the key left through the primary selection: it holds '$primary', not 'sentinel'"
echo "the key selected in 'Clave' did not reach the primary selection"

xdotool windowactivate --sync "$wid" type --delay 20 'Hola'
xdotool key shift+Home
wait_for 30 primary_is Hola \
    || fail "the text selected in the text area did not reach the primary selection"
echo "the text selected in the text area reached the primary selection"
