#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A text just within what the text area takes pasted from another program, then Codificar and
# Ctrl+Z: the program's resident memory must stay within about 1 GiB over what it held before, at
# its peak through all three steps (LINE_COST_MARGIN_MIB says how much: 1280 MiB unless given,
# more under the sanitizers). Each step must also end, and leave the program idle, its cursor
# blinking: the paste lands, the command's result shows and Ctrl+Z brings the text back. The text
# is SHAPE: "breaks", 1,700,000 line breaks; or "longest_lines", 157 lines of 65,536 letters, the
# longest line taken, each of which the area keeps laid out whole once shown, each followed by six
# line breaks (one for each place of a block, so that Codificar joins no two of them).
#   line_cost_test.sh PROGRAM SHAPE
set -euo pipefail
program=$1
shape=$2
source "$(dirname "$0")/../../support/x11/x11_session.sh"
source "$(dirname "$0")/../../support/x11/atspi_session.sh"

readonly margin_kb=$((${LINE_COST_MARGIN_MIB:-1280} * 1024))
case $shape in
    breaks) readonly text_size=1700000 ;;
    longest_lines) readonly text_size=$((157 * (65536 + 6))) ;;
    *) echo "unknown shape: $shape" >&2; exit 2 ;;
esac
status_kb() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$app/status"; }
# Whether the program has used no processor time for half a second: the step is over.
idle() {
    local before after
    before=$(awk '{ print $14 + $15 }' "/proc/$app/stat")
    sleep 0.5
    after=$(awk '{ print $14 + $15 }' "/proc/$app/stat")
    [ "$after" -eq "$before" ]
}
# step NAME: waits for the step to end, then checks the peak.
step() {
    sleep 0.5
    wait_for 240 idle || fail "$1 did not end within four minutes"
    local peak
    peak=$(status_kb VmHWM)
    [ $((peak - base)) -le $margin_kb ] ||
        fail "$1: resident memory peaked $(((peak - base) / 1024)) MiB over the start"
    echo "$1: resident memory peaked $(((peak - base) / 1024)) MiB over the start"
}
# area_holds BYTES: the text area's text, copied out, is that many bytes.
area_holds() {
    xdotool windowactivate --sync "$wid" key ctrl+a ctrl+c
    wait_for 60 sh -c '[ "$(timeout 20 xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null |
                            wc -c)" = "$1" ]' area "$1" ||
        fail "$2: the text area does not hold $1 bytes"
}

start_x_session
start_accessibility_bus
start_program "$program"
if [ "$shape" = breaks ]; then
    head -c "$text_size" /dev/zero | tr '\0' '\n' >"$work/offered"
else
    for _ in $(seq 157); do
        head -c 65536 /dev/zero | tr '\0' 'a'
        printf '\n\n\n\n\n\n'
    done >"$work/offered"
fi
xclip -quiet -selection clipboard -t UTF8_STRING -i "$work/offered" >/dev/null 2>&1 &
pids+=($!)
wait_for 30 sh -c 'timeout 5 xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -q UTF8' ||
    fail "xclip did not take the clipboard"
base=$(status_kb VmRSS)
echo 5 >"/proc/$app/clear_refs"
xdotool windowactivate --sync "$wid" key ctrl+v
step "the paste"
choose_menu_item Archivo Codificar
answer_key_prompt 362514
step Codificar
# The ciphertext shows: the text and its padding, one to six spaces (a line break one character
# to the accessibility bus, as every break here is).
/usr/bin/python3 -B "$(dirname "$0")/../../support/x11/command_timer.py" wait-length Mensaje \
    $((text_size + 6 - text_size % 6)) || fail "Codificar: the ciphertext did not show"
xdotool windowactivate --sync "$wid" key ctrl+z
step "Ctrl+Z"
# Copying out reads the whole text, which takes memory of its own: checked after the peaks.
area_holds "$text_size" "Ctrl+Z"
stop_accessibility_bus
