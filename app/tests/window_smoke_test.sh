#!/usr/bin/env bash
# Starts the built program in a real X server with a window manager, checks that its window
# appears with the designed caption and client area (673 x 426 pixels at 96 DPI), then closes it
# from the window manager as a user would and checks that the program ends cleanly.
#   window_smoke_test.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/x11_session.sh"

start_x_session

"$program" >"$work/program.log" 2>&1 &
app=$!
pids+=($app)

wait_for 30 find_window '^Zarvento :: Ulbera$' || fail "no apareció la ventana «Zarvento :: Ulbera»"
wid=$(head -n 1 "$work/wid")
sleep 0.5 # let the window manager finish framing it
eval "$(xdotool getwindowgeometry --shell "$wid")"

# The window Qt draws holds the menu bar and, below it, the client area. Text1 lies at the client
# area's top-left corner, black inside its one-pixel frame: its first black row, less the frame,
# is where the client area begins.
import -window "$wid" "$work/window.png"
first_black=$(convert "$work/window.png" -crop "1x${HEIGHT}+$((WIDTH - 60))+0" +repage txt:- |
    awk -F'[,:]' '/#000000/ && !found { print $2; found = 1 }')
[ -n "$first_black" ] || fail "no se encontró el área de texto en la ventana"
client_height=$((HEIGHT - (first_black - 1)))
echo "ventana ${WIDTH}x${HEIGHT}, área cliente ${WIDTH}x${client_height}"
[ "$WIDTH" -eq 673 ] || fail "el área cliente mide $WIDTH píxeles de ancho, no 673"
[ "$client_height" -eq 426 ] || fail "el área cliente mide $client_height píxeles de alto, no 426"

# Closing from the window manager (Alt+F4 in openbox) ends the program.
xdotool windowactivate --sync "$wid" key --clearmodifiers alt+F4
wait_for 10 sh -c "! kill -0 $app 2>/dev/null" || fail "el programa no terminó al cerrar la ventana"
status=0
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "el programa terminó con el código $status"
echo "1 passed, 0 failed"
