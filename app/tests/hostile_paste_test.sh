#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Pastes and drops from selection owners that answer slowly, endlessly, wrongly or never
# (hostile_owner) into the real program in a real X server. A paste must end within its time limit
# (3 s) plus a second, the window must answer other programs meanwhile, resident memory must stay
# bounded, and where nothing can be pasted the user must be told why (a message "Ulbera", read as
# a screen reader reads it, through the accessibility bus), with the text left as it was. Also: a
# last character cut short arrives as U+FFFD, the program reads the display it was started on with
# -display (not $DISPLAY), and a drag within a window and between two windows of the program keeps
# every character. While a paste is on its way, what the user and an assistive tool do is handled
# as it comes: keys, a command or the help view chosen through the bus, a drop, a close; the paste
# lands where it was asked for, or nowhere once the text was replaced, and a drop's source is told
# it was taken only once its text is in.
#   hostile_paste_test.sh PROGRAM HOSTILE_OWNER SELECTION_PROBE [CASE...]
# runs the cases named (functions below), or all of them (the list hostile_paste_cases beside this
# script, which registers each as a test of its own), each in an X session of its own; every case
# runs, and the test fails naming those that failed.
set -euo pipefail
program=$1
hostile=$2
selection_probe=$3
source "$(dirname "$0")/../../support/x11/x11_session.sh"
source "$(dirname "$0")/../../support/x11/atspi_session.sh"

# Resident memory may grow by this much at most during a paste, while a hostile owner sends far
# more than the size limit (32 MiB) or holds a single property larger than it: a read keeps at most
# 32 MiB and one piece of the transfer. 64 MiB, unless PASTE_MEMORY_MARGIN_MIB says otherwise (the
# sanitizer build keeps freed memory aside for a while).
readonly memory_margin_kb=$((${PASTE_MEMORY_MARGIN_MIB:-64} * 1024))

now_ms() { echo $(($(date +%s%N) / 1000000)); }
status_kb() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$app/status"; }

# own SELECTION MODE ARGUMENTS...: a hostile owner takes the selection; its output in
# $work/owner.out, its id in $owner.
own() {
    "$hostile" "$@" >"$work/owner.out" 2>"$work/owner.err" &
    owner=$!
    pids+=($owner)
    wait_for 30 grep -qx ready "$work/owner.out" || fail "$name: the hostile owner did not start"
}

# owner_says LINE: waits until the hostile owner has printed LINE ("asked" once the program asked
# for its text, so that the paste is on its way; "piece N", "sent").
owner_says() {
    wait_for 30 grep -qx "$1" "$work/owner.out" ||
        fail "$name: the owner never said '$1'; it said: $(tr '\n' ' ' <"$work/owner.out")"
}

# set_area TEXT: the text area holds TEXT (typed), all of it selected, so that the program owns
# PRIMARY.
set_area() {
    xdotool windowactivate --sync "$wid" key ctrl+a BackSpace
    xdotool type --delay 10 "$1"
    xdotool key ctrl+a
    wait_for 30 sh -c '[ "$(timeout 2 xclip -o -selection primary 2>/dev/null)" = "$1" ]' \
        primary "$1" ||
        fail "$name: the text area did not take the primary selection with '$1'"
}


# arrived FILE: a paste of the bytes of FILE has arrived in the text area. Selecting all puts the
# area's text on the primary selection, which shows it without taking the clipboard from the
# program that offers the paste.
arrived() {
    wait_for 30 sh -c 'xdotool key ctrl+a && timeout 5 xclip -o -selection primary 2>/dev/null |
                       cmp -s - "$1"' primary "$1" ||
        fail "$name: the pasted text did not arrive"
}

# clipboard_holds FILE: the clipboard, read as UTF-8, holds the bytes of FILE.
clipboard_holds() {
    timeout 2 xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null | cmp -s - "$1"
}

# Why nothing was pasted: the owner did not send the whole text in time, sent more than the size
# limit, or sent something that is not text (or broke off).
readonly nothing_pasted='No se ha pegado nada:'
readonly timed_out="$nothing_pasted el programa que ofrece el texto no lo entregó en 3 segundos."
readonly too_large="$nothing_pasted el texto ocupa más de 32 MiB, el máximo que se puede pegar."
readonly broken="$nothing_pasted el programa que ofrece el texto no lo entregó entero o no lo\
 entregó como texto."
readonly interrupted="$nothing_pasted el programa que ofrecía el texto se cerró antes de entregarlo\
 entero."
readonly too_many_lines="$nothing_pasted el texto tiene demasiadas líneas para trabajar con él (como\
 mucho unos 1,7 millones, menos cuantos más caracteres tenga), o alguna línea de más de 65.536\
 caracteres."
readonly empty="$nothing_pasted el programa que ofrece el texto lo entregó vacío."
readonly too_long_for_key="$nothing_pasted el texto es más largo de lo que cabe en una clave."
readonly superseded="$nothing_pasted mientras llegaba el texto, el contenido del área se sustituyó\
 por otro (un comando, la ayuda, deshacer o rehacer)."
readonly undone="$nothing_pasted mientras llegaba el texto, se deshizo o se rehízo un cambio en el\
 área."
readonly nothing_dragged="$nothing_pasted el programa del que se arrastró el texto no lo ofrecía al\
 soltarlo."

# message_shown TEXT: the message "Ulbera" that says why nothing was pasted shows, and a screen
# reader reads TEXT in it; it is then dismissed.
# The titles of the windows shown now, for a failure's message.
shown_windows() {
    local window
    for window in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        printf "'%s' " "$(xdotool getwindowname "$window" 2>/dev/null)"
    done
}

message_shown() {
    wait_for 30 find_window '^Ulbera$' ||
        fail "$name: no message 'Ulbera' appeared; the windows shown: $(shown_windows)"
    atspi dialog-text Ulbera >"$work/message" || fail "$name: the message's text could not be read"
    grep -qxF "$1" "$work/message" ||
        fail "$name: the message says '$(tr '\n' ' ' <"$work/message")', not '$1'"
    xdotool windowactivate --sync "$(head -n 1 "$work/wid")" key Return
    wait_for 30 sh -c '! xdotool search --onlyvisible --name "^Ulbera$" >/dev/null' ||
        fail "$name: the message did not close"
}

# paste_within NAME SECONDS [middle]: Ctrl+V, or with "middle" a middle click in the text area,
# which pastes PRIMARY; the paste must end (the message shows) within SECONDS. Meanwhile the program
# must keep answering requests for its own selection, PRIMARY after Ctrl+V and CLIPBOARD after the
# middle click, and resident memory must not grow by more than the margin.
paste_within() {
    name=$1
    local limit_ms=$(($2 * 1000)) start elapsed rss base peak prober
    xdotool windowactivate --sync "$wid"
    # Resets the peak of resident memory (VmHWM) to what is resident now.
    echo 5 >"/proc/$app/clear_refs"
    base=$(status_kb VmRSS)
    local probe=PRIMARY
    start=$(now_ms)
    if [ "${3:-}" = middle ]; then
        probe=CLIPBOARD
        xdotool mousemove --window "$wid" 200 100 click 2
    elif [ "${3:-}" = drop ]; then
        own "${dropping[@]}"
    else
        xdotool key ctrl+v
    fi
    # The program's own selection is asked for meanwhile by a probe of its own, so that the window
    # is looked for as often as need be, whatever the answers take.
    rm -f "$work/probe-stop"
    "$selection_probe" "$probe" "$work/probe-stop" >"$work/probe.out" 2>"$work/probe.err" &
    prober=$!
    pids+=($prober)
    until find_window '^Ulbera$'; do
        elapsed=$(($(now_ms) - start))
        [ $elapsed -le $limit_ms ] || fail "$name: the paste had not ended after $elapsed ms"
        rss=$(status_kb VmRSS)
        [ $((rss - base)) -le $memory_margin_kb ] ||
            fail "$name: resident memory grew from $base kB to $rss kB"
        ! grep -q '^unanswered' "$work/probe.out" ||
            fail "$name: the program did not answer a request for its $probe within 2 s," \
                "$(awk '/^unanswered/ { print $2 }' "$work/probe.out") ms into the paste"
        sleep 0.05
    done
    elapsed=$(($(now_ms) - start))
    [ $elapsed -le $limit_ms ] || fail "$name: the paste ended after $elapsed ms"
    elapsed_ms=$elapsed
    peak=$(status_kb VmHWM)
    [ $((peak - base)) -le $memory_margin_kb ] ||
        fail "$name: resident memory peaked at $peak kB, from $base kB"
    # The request on its way when the paste ended is answered, or not, before the probe ends.
    touch "$work/probe-stop"
    wait "$prober" || fail "$name: the selection probe failed: $(cat "$work/probe.err")"
    ! grep -q '^unanswered' "$work/probe.out" ||
        fail "$name: the program did not answer a request for its $probe within 2 s," \
            "$(awk '/^unanswered/ { print $2 }' "$work/probe.out") ms into the paste"
    local slowest
    slowest=$(awk 'BEGIN { most = 0 } $3 > most { most = $3 } END { print most }' \
        "$work/probe.out")
    [ "$slowest" -le 1000 ] ||
        fail "$name: the program took $slowest ms to answer for its $probe"
    echo "$name: the paste gave up after $elapsed ms, the window answering throughout" \
        "($(grep -c '^answered' "$work/probe.out") requests, the slowest $slowest ms);" \
        "resident memory grew by $((peak - base)) kB at most"
}

# refused NAME MESSAGE OWNER_ARGUMENTS...: with "antes" in the text area, a paste from a hostile
# owner must give up within the time limit plus a second, say why in MESSAGE, and leave the text as
# it was.
refused() {
    name=$1
    local message=$2
    shift 2
    set_area antes
    own CLIPBOARD "$@"
    paste_within "$name" 4
    message_shown "$message"
    printf 'antes' >"$work/before"
    area_is "$work/before"
}

# One byte a second (INCR): ten bytes would take ten seconds, more than the time limit, which is
# 3 s: not less.
trickle() {
    refused trickle "$timed_out" trickle 1000 abcdefghij
    [ "$elapsed_ms" -ge 2900 ] || fail "$name: the paste gave up after $elapsed_ms ms, before 3 s"
}
# The same on PRIMARY, pasted with the middle button, while the program owns CLIPBOARD.
trickle_primary() {
    name=trickle-primary
    set_area antes
    printf 'antes' >"$work/before"
    xdotool key ctrl+c
    wait_for 30 clipboard_holds "$work/before" || fail "$name: the program did not copy"
    own PRIMARY trickle 1000 abcdefghij
    paste_within "$name" 4 middle
    message_shown "$timed_out"
    area_is "$work/before"
}
# The same dropped by another program: its drag (XDND) ends on the text area, and the drop's data
# trickles.
drop_trickle() {
    name=drop-trickle
    set_area antes
    local X Y WINDOW SCREEN WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    dropping=("XdndSelection@$wid,$((X + 100)),$((Y + 60))" trickle 1000 abcdefghij)
    paste_within "$name" 4 drop
    message_shown "$timed_out"
    printf 'antes' >"$work/before"
    area_is "$work/before"
}
# An owner that never answers: no second wait after the first.
silent() { refused silent "$timed_out" silent; }
# An INCR transfer that never ends, and one that announces 10 bytes and sends 40 MiB: both pass the
# size limit long before the time limit.
endless() { refused endless "$too_large" endless; }
oversend() { refused oversend "$too_large" oversend 10 $((40 * 1024 * 1024)); }
# The size limit is 32 MiB: a text announced at exactly that size is taken, one byte more refused.
size_limit() {
    printf 'yyyyyyyyyy' >"$work/expected"
    pasted size-limit "$work/expected" CLIPBOARD oversend $((32 * 1024 * 1024)) 10
    refused size-limit-passed "$too_large" oversend $((32 * 1024 * 1024 + 1)) 10
    refused size-limit-single "$too_large" single UTF8_STRING $((32 * 1024 * 1024 + 1))
}
# 32 MiB of line breaks would cost far more to hold than the size says: refused, and what the
# program holds does not grow through Codificar and Ctrl+Z after it.
line_breaks() {
    refused line-breaks "$too_many_lines" single UTF8_STRING $((32 * 1024 * 1024)) newlines
    local base
    base=$(status_kb VmRSS)
    echo 5 >"/proc/$app/clear_refs"
    choose_menu_item Archivo Codificar
    answer_key_prompt 362514 "$name"
    xdotool windowactivate --sync "$wid" key ctrl+z
    printf 'antes' >"$work/before"
    area_is "$work/before"
    [ $(($(status_kb VmHWM) - base)) -le $memory_margin_kb ] ||
        fail "$name: resident memory grew by $(($(status_kb VmHWM) - base)) kB through Codificar"             "and Ctrl+Z"
    echo "$name: refused, and Codificar and Ctrl+Z after it grew memory by"         "$(($(status_kb VmHWM) - base)) kB at most"
}
# One line of 32 MiB, within the size limit: longer than any line taken, and it would cost four
# times what the same text costs in lines of 100 as well.
one_long_line() {
    refused one-long-line "$too_many_lines" single UTF8_STRING $((32 * 1024 * 1024)) one-line
}
# One line a letter longer than the longest taken: each key in it would lay all of it out again.
line_just_too_long() {
    refused line-just-too-long "$too_many_lines" single UTF8_STRING 65537 one-line
}
# A single property of 128 MiB of a type that is not text: refused without reading it.
wrong_type() { refused wrong-type "$broken" single image/png $((128 * 1024 * 1024)); }

# An owner that asks for the program's PRIMARY before it answers must get it at once.
primary_first() {
    name=primary-first
    local took primary
    set_area primario
    own CLIPBOARD primary-first pegado
    xdotool windowactivate --sync "$wid" key ctrl+v
    wait_for 30 grep -q '^primary ' "$work/owner.out" || fail "$name: the owner got no PRIMARY"
    read -r _ took primary < <(grep -m 1 '^primary ' "$work/owner.out")
    [ "$primary" = "70 72 69 6d 61 72 69 6f" ] ||
        fail "$name: the owner got '$primary' for PRIMARY, not 'primario'"
    [ "$took" -le 1000 ] || fail "$name: the owner waited $took ms for the program's PRIMARY"
    printf 'pegado' >"$work/expected"
    area_is "$work/expected"
    echo "$name: the owner had the program's PRIMARY after $took ms, and the paste arrived"
}

# UTF-8 whose last character is cut short: "ab" and two of the three bytes of U+20AC.
truncated_tail() {
    name=truncated-tail
    printf 'ab\xe2\x82' >"$work/offered"
    xclip -quiet -selection clipboard -t UTF8_STRING -i "$work/offered" >/dev/null 2>&1 &
    pids+=($!)
    wait_for 30 clipboard_holds "$work/offered" ||
        fail "$name: xclip did not take the clipboard"
    xdotool windowactivate --sync "$wid" key ctrl+a ctrl+v
    printf 'ab\xef\xbf\xbd' >"$work/expected"
    arrived "$work/expected"
    area_is "$work/expected"
    echo "$name: the cut-short character arrived as U+FFFD"
}

# xclip offers the lines the drags start from: U+FEFF a b U+0000 and its CR, then four lines of c.
offer_drag_lines() {
    {
        printf '\xef\xbb\xbfab\x00\r'
        for _ in 1 2 3 4; do printf 'ccccc\r'; done
    } >"$work/offered"
    xclip -quiet -selection clipboard -t UTF8_STRING -i "$work/offered" >/dev/null 2>&1 &
    pids+=($!)
    wait_for 30 clipboard_holds "$work/offered" ||
        fail "$name: xclip did not take the clipboard"
}

# A drag within the text area: the first line, U+FEFF a b U+0000 and its CR, is dragged below the
# last line and must arrive there exactly.
drag_within() {
    name=drag-within
    local area
    offer_drag_lines
    xdotool windowactivate --sync "$wid" key ctrl+a ctrl+v
    arrived "$work/offered"
    xdotool key ctrl+Home shift+Down
    area=$(xdotool search --onlyvisible --name '^Zarvento :: Ulbera$' | head -n 1)
    # Text1 starts below the menu bar at the window's left edge; its first line is about 25 pixels
    # down, and its bottom lies well below the fifth line.
    xdotool mousemove --window "$area" 12 32 mousedown 1
    for step in 40 60 80 110 140 160; do
        xdotool mousemove --window "$area" 40 "$step"
        sleep 0.1
    done
    xdotool mouseup 1
    {
        for _ in 1 2 3 4; do printf 'ccccc\r'; done
        printf '\xef\xbb\xbfab\x00\r'
    } >"$work/expected"
    area_is "$work/expected"
    echo "$name: the dragged text arrived exactly"
}

# A drag from another instance of the program: the first line, U+FEFF a b U+0000, is dragged into
# the empty text area of a second window and must arrive there exactly.
drag_between() {
    name=drag-between
    local other other_app
    offer_drag_lines
    xdotool windowactivate --sync "$wid" key ctrl+a ctrl+v
    arrived "$work/offered"
    xdotool key ctrl+Home shift+End
    "$program" >"$work/other.log" 2>&1 &
    other_app=$!
    pids+=($other_app)
    wait_for 30 sh -c 'xdotool search --onlyvisible --name "^Zarvento :: Ulbera$" | grep -vx "$1"' \
        other "$wid" >/dev/null || fail "$name: the second window did not appear"
    other=$(xdotool search --onlyvisible --name '^Zarvento :: Ulbera$' | grep -vx "$wid" |
        head -n 1)
    xdotool windowmove --sync "$wid" 0 0
    xdotool windowmove --sync "$other" 600 340
    xdotool mousemove --window "$wid" 12 32 mousedown 1
    for step in 40 80 120 200 300 400 500 600; do
        xdotool mousemove --window "$wid" "$step" 40
        sleep 0.1
    done
    for step in 20 30 40 50 60 70 80; do
        xdotool mousemove --window "$other" "$step" 60
        sleep 0.2
    done
    xdotool mouseup 1
    printf '\xef\xbb\xbfab\x00' >"$work/expected"
    local wid_before=$wid
    wid=$other
    area_is "$work/expected"
    wid=$wid_before
    kill "$other_app"
    wait "$other_app" 2>/dev/null || true
    echo "$name: the text dragged from the other window arrived exactly"
}

# -display: the program on one display and $DISPLAY naming another, each with a clipboard of its
# own; a paste must bring the clipboard of the display the window is on.
display_option() {
    name=display-option
    local window_display other_display
    kill "$app"
    wait "$app" 2>/dev/null || true
    window_display=$DISPLAY
    Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/other-display" \
        >"$work/xvfb-other.log" 2>&1 &
    pids+=($!)
    wait_for 30 test -s "$work/other-display" || fail "$name: the second Xvfb did not start"
    other_display=":$(cat "$work/other-display")"
    printf 'from the other display' | DISPLAY=$other_display xclip -quiet -selection clipboard \
        -t UTF8_STRING -i >/dev/null 2>&1 &
    pids+=($!)
    printf 'from the window display' >"$work/expected"
    xclip -quiet -selection clipboard -t UTF8_STRING -i "$work/expected" >/dev/null 2>&1 &
    pids+=($!)
    wait_for 30 clipboard_holds "$work/expected" ||
        fail "$name: xclip did not take the window display's clipboard"
    wait_for 30 sh -c 'DISPLAY=$1 xclip -o -selection clipboard 2>/dev/null | grep -q other' \
        other "$other_display" || fail "$name: xclip did not take the other display's clipboard"
    DISPLAY=$other_display "$program" -display "$window_display" >"$work/program.log" 2>&1 &
    app=$!
    pids+=($app)
    wait_for 30 find_window '^Zarvento :: Ulbera$' || fail "$name: the window did not appear"
    wid=$(head -n 1 "$work/wid")
    xdotool windowactivate --sync "$wid" key ctrl+a ctrl+v
    arrived "$work/expected"
    area_is "$work/expected"
    echo "$name: the paste came from the display given with -display"
}

# --- While a paste is on its way -----------------------------------------------------------------
# The owner "gate" sends its text only once the test creates $work/release, so that the paste is
# on its way for as long as a case needs.

# gated_paste TEXT: the area holds TEXT, typed, with the cursor at its end; a paste from an owner
# that sends "abcdefgh" once released is then on its way.
gated_paste() {
    rm -f "$work/release"
    set_area "$1"
    xdotool key End
    own CLIPBOARD gate "$work/release" abcdefgh
    xdotool key ctrl+v
    owner_says asked
}

# release: the gated owner sends its text, and returns once it has; the program then reads it as
# it comes, which area_is waits for where the text is to land.
release() {
    touch "$work/release"
    owner_says sent
}

# Keys typed while a paste is on its way are handled as they come, and go after the pasted text,
# which lands where it was asked for.
keys_during_paste() {
    name=keys-during-paste
    gated_paste antes
    xdotool type --delay 20 hola
    xdotool key Return
    printf 'antes' >"$work/expected" && printf 'hola\r\n' >>"$work/expected"
    area_is "$work/expected"
    release
    printf 'antesabcdefghhola\r\n' >"$work/expected"
    area_is "$work/expected"
    echo "$name: the keys typed meanwhile were handled at once, and the paste landed before them"
}

# The same with an owner that never answers: the keys typed during the wait are kept when the paste
# gives up.
keys_during_refused_paste() {
    name=keys-during-refused-paste
    set_area antes
    xdotool key End
    own CLIPBOARD silent
    xdotool key ctrl+v
    owner_says asked
    xdotool type --delay 20 hola
    xdotool key Return
    message_shown "$timed_out"
    printf 'anteshola\r\n' >"$work/expected"
    area_is "$work/expected"
    echo "$name: the keys typed during the wait were kept"
}

# Codificar, chosen by an assistive tool through the accessibility bus while a paste is on its way,
# encodes the text the area holds; the paste then lands nowhere and says why.
command_during_paste() {
    name=command-during-paste
    gated_paste 'Hola mundo'
    atspi act-on-menu-item Archivo Codificar >"$work/act.log" 2>&1 &
    local acting=$!
    pids+=($acting)
    wait_for 30 find_window '^Clave$' || fail "$name: no key prompt: $(cat "$work/act.log")"
    answer_key_prompt 362514 "$name"
    wait "$acting" || fail "$name: the bus could not choose Codificar: $(cat "$work/act.log")"
    message_shown "$superseded"
    release
    printf 'lmod n uo Ha' >"$work/expected"
    area_is "$work/expected"
    echo "$name: Codificar encoded what the area held, and the paste did not land in its result"
}

# A dialog open while a paste is on its way holds nothing up: the text arrives behind the key
# prompt, and the prompt, cancelled, leaves it there.
prompt_during_paste() {
    name=prompt-during-paste
    gated_paste antes
    choose_menu_item Archivo Codificar
    wait_for 30 find_window '^Clave$' || fail "$name: no key prompt 'Clave' appeared"
    release
    wait_for 30 sh -c 'atspi_text=$("$1" -B "$2" text Mensaje 2>/dev/null) &&
                       [ "$atspi_text" = antesabcdefgh ]' text /usr/bin/python3 "$atspi_helper" ||
        fail "$name: the paste did not arrive while the key prompt was open"
    xdotool windowactivate --sync "$(head -n 1 "$work/wid")" key Escape
    wait_for 30 sh -c '! xdotool search --onlyvisible --name "^Clave$" >/dev/null' ||
        fail "$name: the key prompt did not close"
    printf 'antesabcdefgh' >"$work/expected"
    area_is "$work/expected"
    echo "$name: the paste arrived behind the open key prompt"
}

# Ver Ayuda chosen through the bus while a paste is on its way: the help text stays as it is, and
# the message the user had comes back with Ocultar Ayuda and Ctrl+Z, without the paste.
help_during_paste() {
    name=help-during-paste
    gated_paste mensaje
    atspi act-on-menu-item Ayuda 'Ver Ayuda' || fail "$name: the bus could not choose Ver Ayuda"
    message_shown "$superseded"
    release
    atspi text Mensaje >"$work/help" || fail "$name: the help text could not be read"
    grep -q 'Zarvento, un proyecto para todos' "$work/help" ||
        fail "$name: the area does not hold the help text: $(head -c 200 "$work/help")"
    ! grep -q abcdefgh "$work/help" || fail "$name: the paste landed in the help text"
    atspi act-on-menu-item Ayuda 'Ocultar Ayuda' || fail "$name: the bus could not choose Ocultar Ayuda"
    xdotool windowactivate --sync "$wid" key ctrl+z
    printf 'mensaje' >"$work/expected"
    area_is "$work/expected"
    echo "$name: the help view and the message were left as they were"
}

# Ctrl+Z and Ctrl+Y while a paste is on its way: the area shows "base" again, as when the paste was
# asked for, but the place it was asked for went with the undone text and came back before it. The
# paste lands nowhere, and says why.
undo_redo_during_paste() {
    name=undo-redo-during-paste
    gated_paste base
    xdotool key ctrl+z ctrl+y
    message_shown "$undone"
    release
    printf 'base' >"$work/expected"
    area_is "$work/expected"
    echo "$name: the paste did not land after the undo and redo, and said why"
}

# Ctrl+Y alone while a paste is on its way (the typed "x" undone before the paste was asked for, and
# redone meanwhile): the paste lands nowhere, and says why.
redo_during_paste() {
    name=redo-during-paste
    rm -f "$work/release"
    set_area base
    xdotool key End && xdotool type --delay 10 x
    xdotool key ctrl+z
    printf 'base' >"$work/expected"
    area_is "$work/expected"
    xdotool key End
    own CLIPBOARD gate "$work/release" abcdefgh
    xdotool key ctrl+v
    owner_says asked
    xdotool key ctrl+y
    message_shown "$undone"
    release
    printf 'basex' >"$work/expected"
    area_is "$work/expected"
    echo "$name: the paste did not land after the redo, and said why"
}

# A drop from another program while a paste is on its way lands where it is dropped, and the paste
# where it was asked for.
drop_during_paste() {
    name=drop-during-paste
    gated_paste antes
    local X Y SCREEN WINDOW dropper
    # The first line's start, on the screen: Text1 begins below the menu bar at the window's left
    # edge, and its first line is about 25 pixels down.
    eval "$(xdotool mousemove --window "$wid" 4 30 getmouselocation --shell)"
    "$hostile" "XdndSelection@$wid,$X,$Y" text DROP >"$work/dropper.out" \
        2>"$work/dropper.err" &
    dropper=$!
    pids+=($dropper)
    wait_for 30 grep -q '^finished ' "$work/dropper.out" ||
        fail "$name: the drop was never answered: $(cat "$work/dropper.err")"
    grep -qx 'finished 1 XdndActionCopy' "$work/dropper.out" ||
        fail "$name: the drop was answered '$(grep '^finished' "$work/dropper.out")'"
    printf 'DROPantes' >"$work/expected"
    area_is "$work/expected"
    release
    printf 'DROPantesabcdefgh' >"$work/expected"
    area_is "$work/expected"
    kill "$dropper" 2>/dev/null || true
    echo "$name: the drop and the paste each landed where they were asked for"
}

# drop_answered NAME MODE... EXPECTED_ANSWER: a drag from another program proposing Move ends on the
# text area and its data comes as MODE says; the source must be told EXPECTED_ANSWER.
drop_answered() {
    name=$1
    local answer=${*: -1}
    local X Y WINDOW SCREEN WIDTH HEIGHT
    set_area antes
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    own "XdndSelection@$wid,$((X + 100)),$((Y + 60)),move" "${@:2:$#-2}"
    wait_for 30 grep -q '^finished ' "$work/owner.out" ||
        fail "$name: the drop was never answered: $(cat "$work/owner.err")"
    grep -qx "finished $answer" "$work/owner.out" ||
        fail "$name: the source was told '$(grep '^finished' "$work/owner.out")', not '$answer'"
}

# A Move whose text does not arrive in time: the source is told nothing was taken, so it keeps its
# text.
drop_move_refused() {
    drop_answered drop-move-refused trickle 1000 abcdefghij '0 None'
    ! grep -qx 'target DELETE' "$work/owner.out" ||
        fail "$name: the source was asked to delete a text that was not taken"
    message_shown "$timed_out"
    printf 'antes' >"$work/expected"
    area_is "$work/expected"
    echo "$name: the source was told that nothing was taken"
}

# A Move whose text arrives: the source is asked to delete it (the DELETE target, which a GTK source
# waits for) and then told it was taken, as a Move, once the text is in.
drop_move_taken() {
    drop_answered drop-move-taken text movido '1 XdndActionMove'
    grep -ax -e 'target DELETE' -e 'finished .*' "$work/owner.out" | head -n 1 |
        grep -qx 'target DELETE' ||
        fail "$name: the source was not asked to delete the text before the answer:" \
            "$(tr '\n' ' ' <"$work/owner.out")"
    area_is_containing movido
    echo "$name: the source was asked to delete the text, then told it was taken, as a Move"
}

# A drag whose source holds no XdndSelection when it drops: the source is told nothing was taken,
# and the user why nothing came.
drop_without_owner() {
    name=drop-without-owner
    local X Y WINDOW SCREEN WIDTH HEIGHT
    set_area antes
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    own --no-owner "XdndSelection@$wid,$((X + 100)),$((Y + 60)),move" text nada
    wait_for 30 grep -q '^finished ' "$work/owner.out" ||
        fail "$name: the drop was never answered: $(cat "$work/owner.err")"
    grep -qx 'finished 0 None' "$work/owner.out" ||
        fail "$name: the source was told '$(grep '^finished' "$work/owner.out")', not '0 None'"
    message_shown "$nothing_dragged"
    printf 'antes' >"$work/expected"
    area_is "$work/expected"
    echo "$name: the source was told nothing was taken, and the user why"
}

# area_is_containing TEXT: the text area's text holds TEXT (read as area_is reads it).
area_is_containing() {
    wait_for 30 sh -c 'xdotool windowactivate --sync "$2" key End ctrl+a &&
                       timeout 5 xclip -o -selection primary -t UTF8_STRING 2>/dev/null |
                       grep -qF "$1"' area "$1" "$wid" ||
        fail "$name: the text area does not hold '$1'"
}

# An owner that goes away in the middle of a transfer: that paste gives up at once, saying so, and
# the next one works.
owner_gone() {
    name=owner-gone
    set_area antes
    own CLIPBOARD trickle 1000 abcdefghij
    xdotool key ctrl+v
    owner_says 'piece 1'
    kill "$owner"
    message_shown "$interrupted"
    printf 'siguiente' >"$work/offered"
    xclip -quiet -selection clipboard -t UTF8_STRING -i "$work/offered" >/dev/null 2>&1 &
    pids+=($!)
    wait_for 30 clipboard_holds "$work/offered" || fail "$name: xclip did not take the clipboard"
    xdotool windowactivate --sync "$wid" key ctrl+a ctrl+v
    arrived "$work/offered"
    area_is "$work/offered"
    echo "$name: after an owner that went away, the next paste arrived"
}

# Closing the window while a paste is on its way ends the program at once.
close_during_paste() {
    name=close-during-paste
    set_area antes
    own CLIPBOARD silent
    xdotool key ctrl+v
    owner_says asked
    local start
    start=$(now_ms)
    xdotool key alt+F4
    wait_for 5 gone "$app" ||
        fail "$name: the program was still running $(($(now_ms) - start)) ms after Alt+F4"
    echo "$name: the program ended $(($(now_ms) - start)) ms after Alt+F4"
    start_program "$program" "$name"
}

# --- Owners that offer no UTF-8 --------------------------------------------------------------------
# Latin-1 (STRING) is read by the program's own reader too, within the same bounds.

# refused_in NAME HOW MESSAGE OWNER_ARGUMENTS...: as refused, with the paste made as HOW says:
# "keys" (Ctrl+V), "middle" (the primary selection, the owner's selection being PRIMARY) or "drop"
# (the owner drags its text onto the area).
refused_in() {
    name=$1
    local how=$2 message=$3
    shift 3
    set_area antes
    printf 'antes' >"$work/before"
    case "$how" in
        keys) own "$@"; paste_within "$name" 4 ;;
        middle)
            xdotool key ctrl+c
            wait_for 30 clipboard_holds "$work/before" || fail "$name: the program did not copy"
            own "$@"
            paste_within "$name" 4 middle
            ;;
        drop)
            local X Y WINDOW SCREEN WIDTH HEIGHT
            eval "$(xdotool getwindowgeometry --shell "$wid")"
            dropping=("${@/#@DROP@/XdndSelection@$wid,$((X + 100)),$((Y + 60))}")
            paste_within "$name" 4 drop
            ;;
    esac
    message_shown "$message"
    area_is "$work/before"
}

string_endless() {
    refused_in string-endless keys "$too_large" --serve=STRING CLIPBOARD endless
    refused_in string-endless-middle middle "$too_large" --serve=STRING PRIMARY endless
    refused_in string-endless-drop drop "$too_large" --serve=STRING @DROP@ endless
}
# An owner that refuses UTF-8, serves STRING and never answers TARGETS, sending nothing.
string_silent_targets() {
    refused_in string-silent keys "$timed_out" --serve=STRING --targets=silent CLIPBOARD silent
    refused_in string-silent-middle middle "$timed_out" --serve=STRING --targets=silent PRIMARY \
        silent
    refused_in string-silent-drop drop "$timed_out" --serve=STRING --targets=silent @DROP@ silent
}
# A single property of STRING larger than the limit.
string_too_large() {
    refused_in string-too-large keys "$too_large" --serve=STRING CLIPBOARD single STRING \
        $((40 * 1024 * 1024))
}

# pasted NAME FILE OWNER_ARGUMENTS...: Ctrl+V with the owner's text must give the bytes of FILE.
pasted() {
    name=$1
    local expected=$2
    shift 2
    set_area antes
    own "$@"
    xdotool key ctrl+v
    arrived "$expected"
    area_is "$expected"
}

# A Latin-1 text arrives decoded.
string_text() {
    printf 'peg\xc3\xa1' >"$work/expected"
    pasted string-text "$work/expected" --serve=STRING CLIPBOARD text "$(printf 'peg\xe1')"
    echo "$name: a Latin-1 text arrived decoded"
}
# An owner that lists 100,000 targets more: the paste asks none of them.
many_targets() {
    printf 'muchos' >"$work/expected"
    pasted many-targets "$work/expected" --targets=many CLIPBOARD text muchos
    echo "$name: the paste arrived"
}
# An empty text sent in pieces (INCR): the user is told it was empty.
empty_incr() {
    refused empty-incr "$empty" trickle 10 ''
}

# A right click in the text area shows the context menu at once, whatever the owner of the
# clipboard does; its Pegar then gives up within the time limit.
right_click_silent() {
    name=right-click-silent
    local X Y WINDOW SCREEN WIDTH HEIGHT start took
    set_area antes
    own --targets=silent CLIPBOARD silent
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    start=$(now_ms)
    choose_context_menu_item Pegar $((X + 100)) $((Y + 60))
    took=$(($(now_ms) - start))
    [ "$took" -le 3000 ] || fail "$name: the context menu took $took ms to show and choose from"
    message_shown "$timed_out"
    printf 'antes' >"$work/before"
    area_is "$work/before"
    echo "$name: the context menu showed and Pegar was chosen within $took ms"
}

# The key prompt's field: Ctrl+V there reads another program's clipboard without waiting and takes
# at most a key's size; a key pasted there works.
key_field() {
    name=key-field
    set_area 'Hola mundo'
    own CLIPBOARD silent
    choose_menu_item Archivo Codificar
    wait_for 30 find_window '^Clave$' || fail "$name: no key prompt 'Clave' appeared"
    local start
    start=$(now_ms)
    xdotool key ctrl+v
    message_shown "$timed_out"
    [ $(($(now_ms) - start)) -le 5000 ] ||
        fail "$name: the key field's paste took $(($(now_ms) - start)) ms to give up"
    printf '%0300d' 0 >"$work/long"
    xclip -quiet -selection clipboard -t UTF8_STRING -i "$work/long" >/dev/null 2>&1 &
    pids+=($!)
    wait_for 30 clipboard_holds "$work/long" || fail "$name: xclip did not take the clipboard"
    wait_for 30 find_window '^Clave$' || fail "$name: the key prompt went away"
    xdotool windowactivate --sync "$(head -n 1 "$work/wid")" key ctrl+v
    message_shown "$too_long_for_key"
    printf '362514' >"$work/key"
    xclip -quiet -selection clipboard -t UTF8_STRING -i "$work/key" >/dev/null 2>&1 &
    pids+=($!)
    wait_for 30 clipboard_holds "$work/key" || fail "$name: xclip did not take the clipboard"
    wait_for 30 find_window '^Clave$' || fail "$name: the key prompt went away"
    xdotool windowactivate --sync "$(head -n 1 "$work/wid")" key ctrl+v
    wait_for 30 sh -c '[ "$("$1" -B "$2" focused-text-length Clave 2>/dev/null)" = 6 ]' \
        length /usr/bin/python3 "$atspi_helper" || fail "$name: the key did not arrive in the field"
    xdotool key Return
    wait_for 30 sh -c '! xdotool search --onlyvisible --name "^Clave$" >/dev/null' ||
        fail "$name: the key prompt did not close"
    printf 'lmod n uo Ha' >"$work/expected"
    area_is "$work/expected"
    echo "$name: the key field gave up on a silent owner and on a long text, and took a key"
}

cases=("${@:4}")
[ ${#cases[@]} -gt 0 ] || mapfile -t cases < <(grep -v '^#' "$(dirname "$0")/hostile_paste_cases")
for case in "${cases[@]}"; do
    [ "$(type -t "$case")" = function ] || fail "no case '$case'"
done
# Each case in a subshell of its own, with its own work folder, X session, buses and program, so
# that one case's failure neither ends nor disturbs the next.
# (A subshell tested by "if" would run with errexit off: its status is taken afterwards instead.)
failed=()
for case in "${cases[@]}"; do
    set +e
    (
        set -euo pipefail
        begin_work
        trap cleanup EXIT
        start_x_session
        start_accessibility_bus
        start_program "$program"
        "$case"
        stop_accessibility_bus
    )
    status=$?
    set -e
    [ $status -eq 0 ] || failed+=("$case")
done
[ ${#failed[@]} -eq 0 ] || fail "${#failed[@]} of ${#cases[@]} cases failed: ${failed[*]}"
echo "${#cases[@]} cases passed"
