#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Text between the real program and a real GTK 3 program (a Gtk.TextView, support/x11/
# gtk_text_view.py) in a real X server, byte for byte, both ways: copied out of the program and
# pasted into GTK by its own Ctrl+V action, and copied out of GTK and pasted into the program. A GTK
# program reads text/plain;charset=utf-8 whenever it is offered, with every CR LF and lone CR made
# LF; the program offers UTF8_STRING first, which GTK reads exactly. Each text is a case of the
# table below; U+0000 is not among those pasted into GTK, whose text buffer cannot hold it.
#   gtk_exchange_test.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/../../support/x11/x11_session.sh"

start_x_session
start_program "$program"


# The GTK view, driven through a pipe ($work/gtk.in, kept open on descriptor 7); its answers in
# $work/gtk.out.
mkfifo "$work/gtk.in"
/usr/bin/python3 "$(dirname "$0")/../../support/x11/gtk_text_view.py" <"$work/gtk.in" \
    >"$work/gtk.out" 2>"$work/gtk.err" &
pids+=($!)
exec 7>"$work/gtk.in"
wait_for 30 grep -q '^ready ' "$work/gtk.out" ||
    fail "the GTK view did not show: $(cat "$work/gtk.err")"
gtk_window=$(awk '/^ready / { print $2; exit }' "$work/gtk.out")
# Beside the program's window, which lies at 196,175 and is 673 pixels wide, so that a drag goes
# from one to the other.
xdotool windowmove --sync "$gtk_window" 880 0

# gtk COMMAND ANSWER: sends COMMAND to the GTK view and waits for its next line that starts with
# ANSWER; what follows ANSWER is left in $reply.
gtk() {
    local seen
    seen=$(wc -l <"$work/gtk.out")
    echo "$1" >&7
    answer() { tail -n +$((seen + 1)) "$work/gtk.out" | grep -m 1 "^$2" >"$work/gtk.reply"; }
    wait_for 30 answer "$1" "$2" ||
        fail "$name: the GTK view did not answer '$1': $(cat "$work/gtk.out" "$work/gtk.err")"
    reply=$(cat "$work/gtk.reply")
    reply=${reply#"$2"}
    reply=${reply# }
}

# gtk_holds HEX: the GTK view's whole text is the UTF-8 bytes HEX.
gtk_holds() {
    gtk text text
    [ "$reply" = "$1" ]
}

# copy_out NAME BYTES: the text area holds BYTES (pasted from xclip), the program copies it out
# with Ctrl+A Ctrl+C, and the GTK view's Ctrl+V must bring the same bytes.
copy_out() {
    name="copy out: $1"
    printf "$2" >"$work/text"
    xclip -quiet -selection clipboard -t UTF8_STRING -i "$work/text" >/dev/null 2>&1 &
    local xclip=$!
    pids+=($xclip)
    wait_for 30 sh -c 'timeout 2 xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null |
                       cmp -s - "$1"' held "$work/text" || fail "$name: xclip did not take the clipboard"
    xdotool windowactivate --sync "$wid" key ctrl+a ctrl+v
    area_is "$work/text"
    xdotool key ctrl+a ctrl+c
    # Until the program has taken the clipboard, xclip's text would be read.
    wait_for 30 gone "$xclip" ||
        fail "$name: the program did not take the clipboard"
    gtk paste pasted
    [ "$reply" = "$(hex "$work/text")" ] ||
        fail "$name: GTK pasted '$reply', not '$(hex "$work/text")'"
    echo "$name: GTK pasted the bytes exactly"
}

# copy_in NAME BYTES: the GTK view copies BYTES with its Ctrl+C, and the program's Ctrl+V must bring
# the same bytes.
copy_in() {
    name="copy in: $1"
    printf "$2" >"$work/text"
    gtk "copy $(hex "$work/text")" copied
    wait_for 30 sh -c 'timeout 2 xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null |
                       cmp -s - "$1"' held "$work/text" ||
        fail "$name: the GTK view did not take the clipboard"
    xdotool windowactivate --sync "$wid" key ctrl+a ctrl+v
    area_is "$work/text"
    echo "$name: the program pasted GTK's bytes exactly"
}

# hold_text BYTES: the text area holds the bytes of $work/text, pasted from xclip.
hold_text() {
    xclip -quiet -selection clipboard -t UTF8_STRING -i "$work/text" >/dev/null 2>&1 &
    pids+=($!)
    wait_for 30 sh -c 'timeout 2 xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null |
                       cmp -s - "$1"' held "$work/text" || fail "$name: xclip did not take the clipboard"
    xdotool windowactivate --sync "$wid" key ctrl+a ctrl+v
    area_is "$work/text"
}

# drag FROM_WINDOW X Y TO_WINDOW X Y [KEY]: presses the first button at X,Y in FROM_WINDOW, moves in
# steps, as a hand does, to X,Y in TO_WINDOW, holding KEY (shift for a Move from GTK, ctrl for a
# Copy from the program) from the first step on, and releases it there.
drag() {
    local from_x from_y to_x to_y X Y SCREEN WINDOW step
    eval "$(xdotool mousemove --window "$1" "$2" "$3" getmouselocation --shell)"
    from_x=$X from_y=$Y
    eval "$(xdotool mousemove --window "$4" "$5" "$6" getmouselocation --shell)"
    to_x=$X to_y=$Y
    xdotool mousemove "$from_x" "$from_y" mousedown 1
    [ -z "${7:-}" ] || xdotool keydown "$7"
    for step in 1 2 3 4 5 6 7 8 9 10; do
        xdotool mousemove $((from_x + (to_x - from_x) * step / 10)) \
            $((from_y + (to_y - from_y) * step / 10))
        sleep 0.1
    done
    xdotool mouseup 1
    [ -z "${7:-}" ] || xdotool keyup "$7"
}

# drag_out NAME BYTES ACTION: the text area holds BYTES, all selected, and they are dragged onto the
# empty GTK view, as a Move (the program's drag unless Ctrl is held) or a Copy; GTK must hold the
# same bytes, and the area them after a Copy, nothing after a Move (what is typed there then is all
# it holds).
drag_out() {
    name="drag out ($3): $1"
    printf "$2" >"$work/text"
    hold_text
    gtk clear cleared
    xdotool key ctrl+a
    drag "$wid" 12 32 "$gtk_window" 100 100 "$([ "$3" = Copy ] && echo ctrl)"
    wait_for 30 gtk_holds "$(hex "$work/text")" ||
        fail "$name: the GTK view holds '$reply', not '$(hex "$work/text")'"
    if [ "$3" = Move ]; then
        xdotool windowactivate --sync "$wid" type z
        printf z >"$work/text"
    fi
    area_is "$work/text"
    echo "$name: GTK took the bytes exactly, and the program kept what a $3 keeps"
}

# drag_in NAME BYTES ACTION: the GTK view holds BYTES, all selected, and they are dragged onto the
# empty text area, as a Move (Shift held) or a Copy; the area must hold the same bytes, and the GTK
# view them after a Copy, nothing after a Move.
drag_in() {
    name="drag in ($3): $1"
    printf "$2" >"$work/text"
    xdotool windowactivate --sync "$wid" key ctrl+a BackSpace
    gtk "select $(hex "$work/text")" selected
    drag "$gtk_window" 12 8 "$wid" 100 100 "$([ "$3" = Move ] && echo shift)"
    area_is "$work/text"
    local left=''
    [ "$3" = Move ] || left=$(hex "$work/text")
    wait_for 30 gtk_holds "$left" || fail "$name: the GTK view holds '$reply', not '$left'"
    echo "$name: the program took the bytes exactly, and GTK kept what a $3 keeps"
}

# name, then the bytes (printf's escapes)
cases=(
    'CR LF' 'una\r\ndos\r\n'
    'lone CR' 'a\rb\rc'
    'lone LF' 'a\nb\n'
    'LF CR' 'a\n\rb'
    'U+FEFF first' '\xef\xbb\xbfab\r\ncd'
    'a ciphertext' 'lmod\r\n uo\rHa\xef\xbb\xbf \xc3\xb1\r'
)
for ((i = 0; i < ${#cases[@]}; i += 2)); do
    copy_out "${cases[i]}" "${cases[i + 1]}"
    copy_in "${cases[i]}" "${cases[i + 1]}"
done
# Drags both ways, as a Move and as a Copy, of the texts with every kind of break.
for i in 8 10; do
    for action in Move Copy; do
        drag_in "${cases[i]}" "${cases[i + 1]}" $action
        drag_out "${cases[i]}" "${cases[i + 1]}" $action
    done
done
