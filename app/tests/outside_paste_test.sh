#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Pastes ciphertexts from another program into the real program in a real X server and decodes
# them: a paste must bring every character the other program offers, so that a ciphertext copied
# out and pasted back decodes to the message. The other program is xclip, which owns the clipboard
# and offers the bytes of a file under one target only: UTF8_STRING, the X convention, or
# text/plain;charset=utf-8, the MIME name that some programs offer alone.
#   outside_paste_test.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/../../support/x11/x11_session.sh"
source "$(dirname "$0")/../../support/x11/atspi_session.sh"

start_x_session
start_accessibility_bus
start_program "$program"



# Whether the clipboard, read as UTF-8, holds the bytes of the file; it leaves them in $work/area.
clipboard_holds() {
    xclip -o -selection clipboard -t UTF8_STRING >"$work/area" 2>/dev/null &&
        cmp -s "$work/area" "$1"
}

# area_holds WHAT FILE: the program copies out its whole text, which must be the bytes of FILE.
area_holds() {
    xdotool windowactivate --sync "$wid" key ctrl+a ctrl+c
    # Until it has taken the clipboard, the previous owner's text would be read.
    wait_for 30 gone "$owner" || fail "$name: the program did not take the clipboard"
    wait_for 30 clipboard_holds "$2" ||
        fail "$name: $1 '$(hex "$work/area")', not '$(hex "$2")'"
}

# paste NAME TARGET: xclip offers $work/offered under TARGET, and the whole text of the area is
# replaced with it, which must then be those bytes.
paste() {
    name=$1
    local target=$2
    xclip -quiet -selection clipboard -t "$target" -i "$work/offered" >/dev/null 2>&1 &
    owner=$!
    pids+=($owner)
    wait_for 30 sh -c 'xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -qxF "$1"' \
        targets "$target" || fail "$name: xclip did not offer $target"

    # Ctrl+A and Ctrl+V put the offered text in place of the whole text, once it has arrived:
    # the window goes on meanwhile. Selecting all, which puts the area's text on the primary
    # selection, shows when it has; copying it before then would end xclip's offer.
    xdotool windowactivate --sync "$wid" key ctrl+a ctrl+v
    wait_for 30 sh -c 'xdotool key ctrl+a && timeout 5 xclip -o -selection primary 2>/dev/null |
                       cmp -s - "$1"' primary "$work/offered" ||
        fail "$name: the pasted text did not arrive"
    area_holds "the text area received" "$work/offered"
}

# paste_and_decode NAME TARGET KEY CIPHERTEXT MESSAGE: CIPHERTEXT and MESSAGE are printf formats.
paste_and_decode() {
    local key=$3
    printf "$4" >"$work/offered"
    printf "$5" >"$work/message"
    paste "$1" "$2"

    xdotool windowactivate --sync "$wid"
    choose_menu_item Archivo Decodificar
    answer_key_prompt "$key" "$name"
    area_holds "Decodificar gave" "$work/message"
    echo "$name: pasted and decoded exactly"
}

# "a<U+FEFF>bcdef" encoded with 213456: its first block "a<U+FEFF>bcde" rearranged is
# "<U+FEFF>abcde", so the ciphertext starts with U+FEFF, the byte-order mark.
bom_cipher='\xef\xbb\xbfab f    cde'
bom_message='a\xef\xbb\xbfbcdef     '
# "abcde<NUL>x" encoded with 213456 ends with the NUL of its first block.
nul_cipher='bac x    de\x00'
nul_message='abcde\x00x     '
paste_and_decode bom-utf8-string UTF8_STRING 213456 "$bom_cipher" "$bom_message"
paste_and_decode nul-utf8-string UTF8_STRING 213456 "$nul_cipher" "$nul_message"
paste_and_decode bom-mime-utf8 'text/plain;charset=utf-8' 213456 "$bom_cipher" "$bom_message"
paste_and_decode nul-mime-utf8 'text/plain;charset=utf-8' 213456 "$nul_cipher" "$nul_message"

# A text of 3,000,004 bytes in lines of 100 characters (99 and a CR), as the area shows them
# quickly, which starts with U+FEFF and ends with U+0000 as above. xclip hands over more than a
# megabyte in pieces (INCR).
{
    printf '\xef\xbb\xbf'
    awk 'BEGIN { line = sprintf("%99s", ""); gsub(/ /, "x", line)
                 for (i = 0; i < 30000; i++) printf "%s\r", line }'
    printf '\x00'
} >"$work/offered"
paste large-utf8-string UTF8_STRING
echo "$name: pasted exactly"
