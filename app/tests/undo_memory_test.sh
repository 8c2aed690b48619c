#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Undo's bound on the texts it keeps, met as a person meets it, in the real program in a real X
# server: sixteen rounds of pasting a large text from another program (xclip), Ctrl+A, Delete,
# typing "x" and Codificar, chosen by its caption through the accessibility bus. Each command
# keeps the document it replaces for undo, whose own history holds the whole pasted text. After
# each round resident memory must stay under a figure derived from undo's bound (below); at the
# end Ctrl+Z must still bring back, exactly, the text pasted last. Then twenty rounds of pasting
# and deleting with no command between them, which the shown text's own history holds: memory must
# stay under the same figure, and Ctrl+Z must bring the last deletion back.
#   undo_memory_test.sh PROGRAM
# UNDO_MEMORY_MARGIN_MIB, when set, replaces the allowance for memory freed but kept by the
# process (the sanitizer build keeps freed memory aside for a long while).
set -euo pipefail
program=$1
source "$(dirname "$0")/../../support/x11/x11_session.sh"
source "$(dirname "$0")/../../support/x11/atspi_session.sh"

# Each round's text: 4,000,000 characters in lines of 100 (99 and a CR), as the area shows such
# lines quickly. A document that was given it and then emptied holds about 24 MB (measured:
# the characters, kept for undo after the deletion, and each line's block, fragments and undo
# records, once inserted and once removed), so sixteen kept documents would hold some 400 MB.
# Undo counts such a document at 4 bytes a character and 1024 a line, 57 MB, so it keeps the
# most recent one only.
readonly rounds=16 lines=40000 width=100
# The figure: what the program held at the start, plus
# - the documents within undo's bound: at most 64 MiB, since the count errs on the high side;
# - the most recent one, kept beyond the bound: 8 bytes a character (about 6 measured), 31 MiB;
# - memory freed but kept by the process for the next command (support/allocator), which also
#   covers a paste's passing buffers (the bytes read, their decoding: 12 MB): 64 MiB (the most
#   measured over all of the above, 99 MiB over the start, leaves 72 MiB of the limit unused);
# - what a screen reader is told, as the accessibility bus is up: the program keeps the text it
#   last told it, 2 bytes a character, 8 MiB.
readonly bound_mib=64 recent_mib=$((8 * lines * width / 1048576 + 1))
readonly reader_mib=$((2 * lines * width / 1048576 + 1))
readonly margin_mib=${UNDO_MEMORY_MARGIN_MIB:-64}
# The ciphertext of "x" with the key 362514.
readonly encoded='    x '

start_x_session
start_accessibility_bus
start_program "$program"

status_kb() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$app/status"; }

# Succeeds once the text area, copied out whole, holds exactly the bytes of the file.
area_holds() {
    xdotool windowactivate --sync "$wid" key ctrl+a ctrl+c
    xclip -o -selection clipboard >"$work/area" 2>/dev/null && cmp -s "$work/area" "$1"
}
expect_area() { # FILE WHAT
    wait_for 30 area_holds "$1" ||
        fail "$2: the text area holds $(wc -c <"$work/area") bytes" \
            "'$(head -c 60 "$work/area" | od -An -c | tr -s ' \n' ' ')…'," \
            "not the $(wc -c <"$1") expected"
}

# offer WHAT: xclip offers the round's text, which differs from the others in its first line, WHAT.
offer() {
    { printf "%-$((width - 1))s\r" "$1"; cat "$work/body"; } >"$work/offered"
    xclip -quiet -selection clipboard -i "$work/offered" >/dev/null 2>&1 &
    pids+=($!)
    wait_for 30 sh -c 'xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -qx UTF8_STRING' ||
        fail "$1: xclip did not offer the text"
}
# expect_pasted WHAT: the offered text has arrived in the area. Selecting all puts the area's text
# on the primary selection, which shows it without taking the clipboard from xclip: copying out
# before the paste has arrived would read xclip's own offer back.
expect_pasted() {
    wait_for 30 sh -c 'xdotool key ctrl+a && timeout 5 xclip -o -selection primary 2>/dev/null |
                       cmp -s - "$1"' primary "$work/offered" ||
        fail "$1: the pasted text did not arrive"
}
awk -v lines=$lines -v width=$width 'BEGIN {
        line = sprintf("%" (width - 1) "s", ""); gsub(/ /, "x", line)
        for (i = 1; i < lines; i++) printf "%s\r", line }' >"$work/body"
printf x >"$work/typed"
printf %s "$encoded" >"$work/encoded"

start_kb=$(status_kb VmRSS)
limit_kb=$((start_kb + (bound_mib + recent_mib + reader_mib + margin_mib) * 1024))
echo "resident memory at the start: $start_kb kB; the limit: $limit_kb kB" \
    "(+ $bound_mib + $recent_mib + $reader_mib + $margin_mib MiB)"
for round in $(seq 1 $rounds); do
    offer "round $round"
    # Keys are handled as they come while a paste is on its way: the next ones wait for the text.
    xdotool windowactivate --sync "$wid" key ctrl+v
    expect_pasted "round $round"
    xdotool key ctrl+a Delete type x
    expect_area "$work/typed" "round $round, after the paste, Ctrl+A, Delete and x"
    choose_menu_item Archivo Codificar
    answer_key_prompt 362514 "round $round"
    expect_area "$work/encoded" "round $round, after Codificar"
    rss=$(status_kb VmRSS)
    echo "round $round: resident memory $rss kB, $(((rss - start_kb) / 1024)) MiB over the start"
    [ "$rss" -le "$limit_kb" ] ||
        fail "round $round: resident memory is $rss kB, over the limit of $limit_kb kB"
done
echo "ok: resident memory stayed under $limit_kb kB through $rounds rounds"

# Back through the last command, the x and the deletion: the last text pasted, exactly.
# Copying it out leaves the clipboard the program's own; the offered text is read before.
cp "$work/offered" "$work/pasted"
xdotool windowactivate --sync "$wid" key ctrl+z
expect_area "$work/typed" "Ctrl+Z after the last Codificar"
xdotool key ctrl+z
xdotool key ctrl+z
expect_area "$work/pasted" "two more Ctrl+Z"
echo "ok: Ctrl+Z brought back the last pasted text, $(sha256sum <"$work/area" | cut -c 1-16)…," \
    "exactly"

# Rounds of paste, Ctrl+A and Delete, all in the shown text's own history. Its figure: the shown
# document's own history up to the bound and one round more, before it is kept; the kept document
# that holds the history before it, as much; each round a document given the text and emptied,
# 24 MB (above); and, as before, the screen reader's copy and what the allocator keeps.
readonly round_mib=24
limit_kb=$((start_kb + (2 * (bound_mib + round_mib) + reader_mib + margin_mib) * 1024))
xdotool windowactivate --sync "$wid" key ctrl+a Delete
for round in $(seq 1 20); do
    offer "again $round"
    xdotool windowactivate --sync "$wid" key ctrl+v
    expect_pasted "again $round"
    cp "$work/offered" "$work/pasted"
    xdotool key ctrl+a Delete
    rss=$(status_kb VmRSS)
    [ "$rss" -le "$limit_kb" ] ||
        fail "again $round: resident memory is $rss kB, over the limit of $limit_kb kB"
done
echo "ok: resident memory stayed under $limit_kb kB through 20 rounds of paste and delete," \
    "$(((rss - start_kb) / 1024)) MiB over the start"
xdotool key ctrl+z
expect_area "$work/pasted" "Ctrl+Z after the last deletion"
echo "ok: Ctrl+Z brought back the text deleted last"
echo "3 passed, 0 failed"
