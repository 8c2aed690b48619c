#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Uses the built program on a Wayland compositor (weston) as a person does, from the keyboard:
# a message is typed, encoded with Codificar and decoded with Decodificar, the key typed into the
# prompt each time, and a letter typed with a dead key; ciphertexts that start with U+FEFF or end
# with U+0000 are pasted from another Wayland program (wl-copy) and decode exactly; Cerrar ends
# the program with status 0. After every step the text area is copied out and read by another
# Wayland program (wl-paste), both as text/plain;charset=utf-8 and as plain text/plain, which
# must each give its every character, and the text-changed events it sent to assistive
# technology since it started must give its text.
# The key prompt's field must tell the input method that the key is sensitive and not to be
# predicted, and never hand it the key as surrounding text: that is read from the program's own
# protocol log. The program must start and run without a warning, with its app id.
#   wayland_journey_test.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/../../support/x11/x11_session.sh"
source "$(dirname "$0")/wayland_session.sh"

unset XDG_CURRENT_DESKTOP KDE_SESSION_VERSION
start_wayland_session
start_wayland_program "$program"
main='Zarvento :: Ulbera'

[ "$(wayland_session app-ids "$work/protocol.log")" = '"ulbera"' ] ||
    fail "the window's app id is not 'ulbera'"
[ -z "$(program_warnings)" ] || fail "the program warned as it started"



# offer FILE: wl-copy offers the bytes of the file as text/plain;charset=utf-8 until another
# program takes the clipboard. Like any client without the keyboard focus, it takes the focus for
# a moment to set the clipboard; keys typed before the program has it back would be lost. The
# compositor tells the program what the clipboard holds as it gives the focus back, and that is
# waited for.
told_more_than() { [ "$(selections_told)" -gt "$1" ]; }
offer() {
    local told
    told=$(selections_told)
    wl-copy --foreground --type 'text/plain;charset=utf-8' <"$1" >/dev/null 2>"$work/wl-copy.log" &
    owner=$!
    pids+=("$owner")
    wait_for 30 told_more_than "$told" ||
        fail "the program was not told of wl-copy's text: $(cat "$work/wl-copy.log")"
    wait_for_focus "$main" "after wl-copy"
}

# area_holds WHAT FILE: the program copies out its whole text, which another program must read as
# the bytes of FILE under both names of plain text.
area_holds() {
    printf '<nothing copied>' >"$work/sentinel"
    offer "$work/sentinel"
    xdotool key ctrl+a ctrl+c
    # Until the program has taken the clipboard, wl-copy's text would be read.
    wait_for 30 gone "$owner" || fail "$1: the program did not take the clipboard"
    local type
    for type in 'text/plain;charset=utf-8' text/plain; do
        wl-paste --no-newline --type "$type" >"$work/area" 2>"$work/wl-paste.log" ||
            fail "$1: wl-paste could not read $type: $(cat "$work/wl-paste.log")"
        cmp -s "$work/area" "$2" ||
            fail "$1: read as $type, the text area holds '$(hex "$work/area")', not '$(hex "$2")'"
        # wl-paste too takes the focus for a moment. The program has heard that it lost it
        # before it gave wl-paste the text, so the focus it knows now is the compositor's.
        wait_for_focus "$main" "after wl-paste"
    done
    echo "ok: $1"
}

# The text-changed events the area sends to assistive technology, from the start on: applied to
# the text it held then, they must give the text it holds after every step, menus and dialogs
# opened and closed included (on Wayland each one's opening makes the input method leave the area
# and come back).
/usr/bin/python3 -B "$(dirname "$0")/../../support/x11/atspi.py" record-text Mensaje \
    "$work/text-events" >"$work/recorder.log" 2>&1 &
pids+=($!)
wait_for 30 test -s "$work/text-events" ||
    fail "the text area's events could not be listened to: $(cat "$work/recorder.log")"
text_replayed() { # WHAT
    /usr/bin/python3 -B "$(dirname "$0")/../../support/x11/atspi.py" text-replayed Mensaje \
        "$work/text-events" >"$work/replay.log" 2>&1 ||
        fail "$1: the text-changed events do not give the area's text: $(cat "$work/replay.log")"
    echo "ok: $1: the text-changed events give the area's text"
}

# A menu opened and left: nothing changes, and nothing must be told.
menu_opened_and_left() { # WHAT
    wayland_session open-menu Archivo || fail "$1: the menu Archivo did not open"
    xdotool key Escape Escape
    wait_for_focus "$main" "$1: after the menu"
    text_replayed "$1"
}

# The key field's requests to the input method while the prompt was up: there must be some, each
# content type must say sensitive data (0x80) and none of auto-completion, auto-correction and
# auto-capitalisation (0x7), and the surrounding text must be empty each time.
check_key_field() { # WHAT
    text_input_requests Clave >"$work/key-field"
    [ -s "$work/key-field" ] || fail "$1: the key field told the input method nothing"
    local request hint
    while read -r request; do
        case $request in
            'set_content_type('*)
                hint=${request#set_content_type(}
                hint=${hint%%,*}
                if ((!(hint & 0x80) || (hint & 0x7))); then
                    fail "$1: the key field's content type is $request: it must be sensitive" \
                        "(0x80) and neither complete, correct nor capitalise (0x7)"
                fi
                ;;
            'set_surrounding_text("", 0, 0)') ;;
            *) fail "$1: the key field gave the input method its text: $request" ;;
        esac
    done <"$work/key-field"
    grep -q '^set_content_type(' "$work/key-field" ||
        fail "$1: the key field never told the input method its content type"
}

# run_command MENU_ITEM KEY: chooses Archivo's item, types the key into the prompt and accepts it.
run_command() {
    choose_menu_item Archivo "$1"
    wait_for_focus Clave "$1"
    xdotool type --delay 30 "$2"
    # Before Qt 6.4.3, a person's look at the prompt before accepting it. Pressed at once, Return
    # closes the prompt while its last frame is still being answered, and Qt 6.4.2's Wayland
    # client then races with itself over that frame: the program can abort or crash (the
    # compositor's answer handled on its own thread for a window the main thread has just
    # destroyed; mended in Qt 6.4.3). Nothing in the program can reach that. Later Qts take
    # Return at once.
    if program_qt_older_than 6.4.3; then
        sleep 0.3
    fi
    xdotool key Return
    wait_for_focus "$main" "$1: after the prompt"
    check_key_field "$1 with $2"
}

# "Hola" CR LF "mundo", padded to the blocks "Hola\r\n" and "mundo ". The key 362514 takes
# characters 3, 6, 2, 5, 1, 4 of each: "l\no\rHa" and "n uomd". Interleaved, the front half of the
# first, the second whole, then the back half of the first.
menu_opened_and_left "a menu opened and left on the empty area"
printf 'Hola\r\nmundo' >"$work/message"
printf 'l\non uomd\rHa' >"$work/ciphertext"
printf 'Hola\r\nmundo ' >"$work/decoded"
xdotool type --delay 30 Hola
xdotool key Return
xdotool type --delay 30 mundo
area_holds "typed" "$work/message"
text_replayed "typed"
menu_opened_and_left "a menu opened and left"
run_command Codificar 362514
area_holds "Codificar with 362514" "$work/ciphertext"
text_replayed "Codificar"
run_command Decodificar 362514
area_holds "Decodificar with 362514" "$work/decoded"
text_replayed "Decodificar"
# A letter made with a dead key of the Spanish layout, at the end: weston takes the X server's
# layout, which setxkbmap changes.
setxkbmap es
xdotool key --delay 100 ctrl+End dead_acute a
setxkbmap us
printf 'Hola\r\nmundo \xc3\xa1' >"$work/accented"
area_holds "a letter with a dead key" "$work/accented"
text_replayed "a letter with a dead key"

# paste_and_decode NAME KEY CIPHERTEXT MESSAGE: CIPHERTEXT and MESSAGE are printf formats.
paste_and_decode() {
    # shellcheck disable=SC2059
    printf "$3" >"$work/offered"
    # shellcheck disable=SC2059
    printf "$4" >"$work/expected"
    offer "$work/offered"
    # Ctrl+A and Ctrl+V put the offered text in place of the whole text.
    xdotool key ctrl+a ctrl+v
    area_holds "$1: pasted" "$work/offered"
    run_command Decodificar "$2"
    area_holds "$1: decoded" "$work/expected"
    # D-Bus strings cannot hold U+0000, so neither the events nor the text on the bus can carry
    # a text that holds one.
    if ! grep -qaP '\x00' "$work/expected"; then
        text_replayed "$1: decoded"
    fi
}

# "a<U+FEFF>bcdef" encoded with 213456: its first block "a<U+FEFF>bcde" rearranged is
# "<U+FEFF>abcde", so the ciphertext starts with U+FEFF, the byte-order mark.
paste_and_decode byte-order-mark 213456 '\xef\xbb\xbfab f    cde' 'a\xef\xbb\xbfbcdef     '
# "abcde<NUL>x" encoded with 213456 ends with the NUL of its first block.
paste_and_decode nul 213456 'bac x    de\x00' 'abcde\x00x     '

# More than the size limit offered on Wayland: Qt reads a data offer whole before the program sees
# any of it, and the program then refuses it and keeps none of it.
awk 'BEGIN { line = sprintf("%99s", ""); gsub(/ /, "x", line)
             for (i = 0; i < 400000; i++) print line }' >"$work/large"
kb() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$app/status"; }
before_kb=$(kb VmRSS)
offer "$work/large"
xdotool key ctrl+a ctrl+v
wait_for_focus Ulbera "a paste of 40 MB"
xdotool key Return
wait_for_focus "$main" "after the message that refused 40 MB"
after_kb=$(kb VmRSS)
echo "ok: a paste of 40 MB was refused; resident memory $(((after_kb - before_kb) / 1024)) MiB" \
    "over what it was before, $(($(kb VmHWM) / 1024)) MiB at its peak"
area_holds "after a paste of 40 MB" "$work/expected"

choose_menu_item Archivo Cerrar
# With the accessibility bus up, the toolkit takes its leave of it as the program ends.
wait_for 30 gone "$app" || fail "Cerrar did not end the program"
status=0
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
warnings=$(program_warnings)
[ -z "$warnings" ] || fail "the program warned: $warnings"
echo "1 passed, 0 failed"
