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
source "$(dirname "$0")/x11_session.sh"

start_x_session
"$program" >"$work/program.log" 2>&1 &
pids+=($!)
wait_for 30 find_window '^Zarvento :: Ulbera$' || fail "no apareció la ventana «Zarvento :: Ulbera»"
wid=$(head -n 1 "$work/wid")

primary_is() { [ "$(xclip -o -selection primary 2>/dev/null)" = "$1" ]; }

printf 'centinela' | xclip -quiet -selection primary -i >/dev/null 2>&1 &
pids+=($!)
wait_for 10 primary_is centinela || fail "xclip no tomó la selección primaria"

xdotool windowactivate --sync "$wid" key alt+a Return
wait_for 10 find_window '^Clave$' || fail "Codificar no pidió la clave (no apareció «Clave»)"
prompt=$(head -n 1 "$work/wid")
xdotool windowactivate --sync "$prompt" type --delay 20 '362514'
xdotool key shift+Home
# Escape is handled after Shift+Home, so once the prompt has closed the selection has been made.
xdotool key Escape
wait_for 10 sh -c '! xdotool search --onlyvisible --name "^Clave$" >/dev/null' \
    || fail "la ventana «Clave» no se cerró con Escape"
primary=$(xclip -o -selection primary 2>/dev/null || true)
[ "$primary" = centinela ] \
    || fail "la clave salió por la selección primaria: contiene «$primary» en vez de «centinela»"
echo "la clave seleccionada en «Clave» no pasó a la selección primaria"

xdotool windowactivate --sync "$wid" type --delay 20 'Hola'
xdotool key shift+Home
wait_for 10 primary_is Hola \
    || fail "el texto seleccionado en el área no pasó a la selección primaria"
echo "el texto seleccionado en el área pasó a la selección primaria"
