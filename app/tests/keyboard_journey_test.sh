#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Uses the built program as a person does, from the keyboard alone, in a real X server with a
# window manager, and reads the text area through the real clipboard (xclip) after every step:
# menu items are chosen by their captions, which the accessibility bus tells (atspi_session.sh);
# a message with a line break is typed, refused keys and a cancelled prompt change nothing, each
# refusal's message saying why, as a screen reader reads it,
# Codificar gives the expected ciphertext, which is copied out and pasted back in, Decodificar
# gives the message back, Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z undo and redo, and after Ver Ayuda and
# Ocultar Ayuda Ctrl+Z at once brings the message back. Typing right after each dialog lands in
# the text area. Cerrar ends the program with status 0. Run once more for each desktop whose
# platform theme binds the keys its own way, the redo steps alone.
#   keyboard_journey_test.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/../../support/x11/x11_session.sh"
source "$(dirname "$0")/../../support/x11/atspi_session.sh"

start_x_session
# The test's own session bus and the accessibility bus, through which the menus are read and
# the messages' texts.
start_accessibility_bus
unset XDG_CURRENT_DESKTOP KDE_SESSION_VERSION

# What the clipboard holds when nothing was copied: copying an empty selection copies nothing.
sentinel='<nothing copied>'

set_clipboard() { # PRINTF_FORMAT
    # shellcheck disable=SC2059
    printf "$1" >"$work/to-paste"
    xclip -i -selection clipboard "$work/to-paste"
    wait_for 30 sh -c 'xclip -o -selection clipboard 2>/dev/null | cmp -s - "$1"' x "$work/to-paste" \
        || fail "xclip did not take the clipboard"
}

# The text area's whole text into $work/text, through Ctrl+A Ctrl+C; the cursor is then left at
# the end. An empty area copies nothing, so the clipboard keeps the sentinel: that is waited for
# briefly and read as empty.
read_text() { # EMPTY_EXPECTED
    set_clipboard "$sentinel"
    xdotool key ctrl+a ctrl+c ctrl+End
    local waited=30
    [ "$1" = yes ] && waited=1
    if wait_for "$waited" sh -c '! xclip -o -selection clipboard 2>/dev/null | grep -qxF "$1"' \
        x "$sentinel"; then
        xclip -o -selection clipboard >"$work/text"
    else
        : >"$work/text"
    fi
}

dialog_shown() { # TITLE
    local id
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
        if xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG; then
            echo "$id" >"$work/dialog"
            return 0
        fi
    done
    return 1
}

# A plain modal dialog to the window manager: it can be closed, not maximised.
check_plain_dialog() { # TITLE
    local actions
    actions=$(xprop -id "$(cat "$work/dialog")" _NET_WM_ALLOWED_ACTIONS _NET_WM_STATE)
    grep -q _NET_WM_ACTION_CLOSE <<<"$actions" || fail "'$1' cannot be closed: $actions"
    grep -q _NET_WM_STATE_MODAL <<<"$actions" || fail "'$1' is not modal: $actions"
    if grep -q '_NET_WM_ACTION_MAXIMIZE\|_NET_WM_ACTION_RESIZE' <<<"$actions"; then
        fail "'$1' can be maximised or resized: $actions"
    fi
}

# Chooses MENU/ITEM from the menu bar.
choose() { # MENU/ITEM
    choose_menu_item "${1%%/*}" "${1#*/}"
}

# Opens the key prompt with the menu item, answers it and closes it with the given key.
answer_prompt() { # MENU/ITEM ANSWER CLOSE_KEY
    choose "$1"
    wait_for 30 dialog_shown Clave || fail "the window 'Clave' did not appear"
    check_plain_dialog Clave
    xdotool windowactivate --sync "$(cat "$work/dialog")"
    [ -z "$2" ] || xdotool type --delay 30 "$2"
    xdotool key "$3"
    wait_for 30 sh -c '! xdotool search --onlyvisible --name "^Clave$" >/dev/null' \
        || fail "the window 'Clave' did not close"
}

# The refusal: its message, read as a screen reader reads it, is the expected text; it goes
# with Return.
dismiss_message() { # TEXT
    wait_for 30 dialog_shown Ulbera || fail "the message of the refused key did not appear"
    check_plain_dialog Ulbera
    atspi dialog-text Ulbera >"$work/message" || fail "the message's text could not be read"
    grep -qxF "$1" "$work/message" \
        || fail "the message says '$(tr '\n' ' ' <"$work/message")', not '$1'"
    xdotool windowactivate --sync "$(cat "$work/dialog")" key Return
    wait_for 30 sh -c '! xdotool search --onlyvisible --name "^Ulbera$" >/dev/null' \
        || fail "the message did not close with Return"
}

start_journey() {
    start_program "$program"
    xdotool windowactivate --sync "$wid"
}

# "Hola" CR LF "mundo", padded with one space to the blocks "Hola\r\n" and "mundo ". The key
# 362514 takes characters 3, 6, 2, 5, 1, 4 of each: "l\no\rHa" and "n uomd". Interleaved, the
# front half of the first, the second whole, then the back half of the first.
message='Hola\r\nmundo'
decoded='Hola\r\nmundo '
ciphertext='l\non uomd\rHa'

# The two refusals' messages.
wrong_length='La clave no tienes los caracteres requeridos. Verifiquela'
outside_the_rule='La clave debe contener los números del 1 al 6, sin repetir ninguno. Verifíquela'

# step | what is done | its argument | the text area afterwards (printf format; - unread)
journey=(
    "type the start of the message|type|Hola|Hola"
    "Enter types CR LF|key|Return|Hola\r\n"
    "type more|type|mu|Hola\r\nmu"
    "Cancel on the prompt changes nothing|prompt|Archivo/Codificar:362514:Escape|Hola\r\nmu"
    "typing after the prompt lands in the text|type|n|Hola\r\nmun"
    "a key too short is refused|refused|Archivo/Codificar:12345:$wrong_length|Hola\r\nmun"
    "typing after the message lands in the text|type|d|Hola\r\nmund"
    "a key too long is refused|refused|Archivo/Codificar:1234567:$wrong_length|Hola\r\nmund"
    "typing after the second message|type|o|$message"
    "a key outside the rule is refused|refused|Archivo/Codificar:112345:$outside_the_rule|$message"
    "an empty key changes nothing|prompt|Archivo/Codificar::Return|$message"
    "Decodificar refuses a short key too|refused|Archivo/Decodificar:123:$wrong_length|$message"
    "Codificar with 362514|prompt|Archivo/Codificar:362514:Return|$ciphertext"
    "emptying the text area|key|ctrl+a Delete|"
    "pasting the ciphertext back|paste|$ciphertext|$ciphertext"
    "Decodificar with 362514|prompt|Archivo/Decodificar:362514:Return|$decoded"
    "Ctrl+Z undoes the decoding|key|ctrl+z|$ciphertext"
    "Ctrl+Y redoes it|key|ctrl+y|$decoded"
    "Ctrl+Z again|key|ctrl+z|$ciphertext"
    "Ctrl+Shift+Z redoes it too|key|ctrl+shift+z|$decoded"
    "Ver Ayuda|menu|Ayuda/Ver Ayuda|-"
    "Ocultar Ayuda empties the text area|menu|Ayuda/Ocultar Ayuda|"
    "Ctrl+Z at once gives the message back|key|ctrl+z|$decoded"
)

run_step() { # WHAT ARGUMENT
    # The key steps name several keys, one word each.
    # shellcheck disable=SC2086
    case $1 in
        type) xdotool type --delay 30 "$2" ;;
        key) xdotool key --delay 30 $2 ;;
        menu) choose "$2" ;;
        paste)
            set_clipboard "$2"
            xdotool key ctrl+v
            ;;
        prompt)
            IFS=: read -r item answer close <<<"$2"
            answer_prompt "$item" "$answer" "$close"
            ;;
        refused)
            IFS=: read -r item answer text <<<"$2"
            answer_prompt "$item" "$answer" Return
            dismiss_message "$text"
            ;;
        *) fail "unknown step: $1" ;;
    esac
}

check_text() { # STEP EXPECTED
    [ "$2" = - ] && return 0
    # shellcheck disable=SC2059
    printf "$2" >"$work/expected"
    read_text "$([ -s "$work/expected" ] && echo no || echo yes)"
    if ! cmp -s "$work/text" "$work/expected"; then
        echo "  expected: $(od -An -c "$work/expected")" >&2
        echo "  read:     $(od -An -c "$work/text")" >&2
        fail "step '$1': the text area does not hold what was expected"
    fi
}

run_steps() { # STEP...
    local row step what argument expected
    for row in "$@"; do
        IFS='|' read -r step what argument expected <<<"$row"
        run_step "$what" "$argument"
        check_text "$step" "$expected"
    done
}

# Cerrar by its caption where the accessibility bus runs, else with the keys that chose it there.
close_program() {
    if [ -n "${cerrar_keys:-}" ]; then
        # shellcheck disable=SC2086
        xdotool key $cerrar_keys
    else
        choose Archivo/Cerrar
        cerrar_keys=$(cat "$work/menu-keys")
    fi
    wait_for 30 sh -c "! kill -0 $app 2>/dev/null" || fail "Cerrar did not end the program"
    local status=0
    wait "$app" || status=$?
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

start_journey
run_steps "${journey[@]}"
close_program
echo "journey: ${#journey[@]} steps"

# Each desktop's platform theme has its own key bindings; both redo keys work under all. These
# runs need no bus, and a desktop's theme may ask the session bus: none is there, and none is
# started for it.
stop_accessibility_bus
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus"
redo=(
    "type a word|type|uno|uno"
    "Ctrl+Z|key|ctrl+z|"
    "Ctrl+Y redoes|key|ctrl+y|uno"
    "Ctrl+Z again|key|ctrl+z|"
    "Ctrl+Shift+Z redoes|key|ctrl+shift+z|uno"
)
# Qt takes KDE's bindings only in a session that says its version.
for desktop in "KDE KDE_SESSION_VERSION=5" GNOME XFCE; do
    read -r name settings <<<"$desktop"
    export XDG_CURRENT_DESKTOP=$name
    [ -z "$settings" ] || export "${settings?}"
    start_journey
    run_steps "${redo[@]}"
    close_program
    echo "redo with XDG_CURRENT_DESKTOP=$name"
done
echo "1 passed, 0 failed"
