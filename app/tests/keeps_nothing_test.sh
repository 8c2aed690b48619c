#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Uses the program as a person would, under strace, and shows that it keeps nothing: it writes or
# creates no file, opens no internet socket and starts no other program, and leaves no process
# behind. In a real X server with a window manager it types a message, encodes it with
# Archivo > Codificar and the key 362514, copies the ciphertext (to prove the encoding happened,
# and what it gave) and leaves with Archivo > Cerrar, which must end the program with status 0.
# The trace then must hold no write outside the toolkit's own caches below.
#
# It does so twice, in sessions as bare as a plain X login or ssh -X: an environment of only
# DISPLAY, PATH and HOME (env -i), with no D-Bus session bus, once with a runtime folder
# (XDG_RUNTIME_DIR) and once without one.
#   keeps_nothing_test.sh PROGRAM
set -euo pipefail
program=$(readlink -f "$1")
source "$(dirname "$0")/../../support/x11/x11_session.sh"
source "$(dirname "$0")/../../support/x11/atspi_session.sh"

start_x_session

# The sessions below have no bus, so the menus cannot be read there as a screen reader reads
# them. The keys that choose Codificar and Cerrar by their captions are learnt first, from the
# same program in a session with the accessibility bus, and pressed there as they were learnt.
learn_menu_keys() {
    start_accessibility_bus
    start_program "$program" "learning the menus"
    xdotool windowactivate --sync "$wid"
    choose_menu_item Archivo Codificar
    cp "$work/menu-keys" "$work/codificar-keys"
    wait_for 30 find_window '^Clave$' || fail "learning the menus: Codificar asked for no key"
    xdotool windowactivate --sync "$(head -n 1 "$work/wid")" key Escape
    wait_for 30 sh -c '! xdotool search --onlyvisible --name "^Clave$" >/dev/null' \
        || fail "learning the menus: the key prompt did not close with Escape"
    xdotool windowactivate --sync "$wid"
    choose_menu_item Archivo Cerrar
    cp "$work/menu-keys" "$work/cerrar-keys"
    wait_for 30 sh -c "! kill -0 $app 2>/dev/null" \
        || fail "learning the menus: Cerrar did not end the program"
    stop_accessibility_bus
    codificar_keys=$(cat "$work/codificar-keys")
    cerrar_keys=$(cat "$work/cerrar-keys")
}
learn_menu_keys

# One trace file per thread and process (-ff), so that no call is split across lines; full paths
# (-s), and the folder of every descriptor (-y) for the calls relative to one.
syscalls=open,openat,openat2,creat,mkdir,mkdirat,mknod,mknodat,rename,renameat,renameat2
syscalls+=,link,linkat,symlink,symlinkat,unlink,unlinkat,rmdir,truncate,socket,connect,bind,sendto
syscalls+=,execve,execveat

# run_session NAME RUNTIME: one session in $work/NAME; RUNTIME is "runtime" to give the program a
# runtime folder, "none" to give it none.
run_session() {
    local name=$1 runtime=$2
    local dir="$work/$name"
    # A fresh home, temporary folder, runtime folder and working folder, so that whatever the
    # program left there is seen and nothing of the machine's is touched. Without a runtime folder
    # Qt falls back to runtime-<user> in the temporary folder.
    mkdir -m 700 "$dir" "$dir/home" "$dir/tmp" "$dir/cwd"
    local environment=(DISPLAY="$DISPLAY" PATH=/usr/bin:/bin HOME="$dir/home" TMPDIR="$dir/tmp")
    if [ "$runtime" = runtime ]; then
        mkdir -m 700 "$dir/runtime"
        environment+=(XDG_RUNTIME_DIR="$dir/runtime")
    fi
    # In a sanitizer build its options pass through. LeakSanitizer stops the program's threads with
    # ptrace, which strace already holds, so it would end the program with status 1; the other
    # tests look for leaks.
    local name_
    for name_ in LSAN_OPTIONS UBSAN_OPTIONS; do
        [ -z "${!name_:-}" ] || environment+=("$name_=${!name_}")
    done
    environment+=(ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0")
    (cd "$dir/cwd" && exec env -i "${environment[@]}" strace -f -ff -qq -e signal=none -s 4096 \
        -y -o "$dir/trace" -e trace="$syscalls" "$program") >"$work/program.log" 2>&1 &
    local tracer=$!
    pids+=($tracer)

    wait_for 30 find_window '^Zarvento :: Ulbera$' \
        || fail "$name: the window 'Zarvento :: Ulbera' did not appear"
    local wid
    wid=$(head -n 1 "$work/wid")
    xdotool windowactivate --sync "$wid" type --delay 20 'Hola mundo'
    # The key prompt is modal, so the key is typed only once it has the focus.
    # shellcheck disable=SC2086
    xdotool key $codificar_keys
    answer_key_prompt 362514 "$name"

    # "Hola mundo" padded to 12 characters is the blocks "Hola m" and "undo  "; 362514 reorders
    # them into "lmo Ha" and "d n uo", and interleaving gives the front half of the first, the
    # second whole, then the back half of the first.
    xdotool windowactivate --sync "$wid" key ctrl+a ctrl+c
    wait_for 30 sh -c 'xclip -o -selection clipboard >"$1" 2>/dev/null && test -s "$1"' \
        clipboard "$dir/clipboard" || fail "$name: the text could not be copied out of the window"
    local ciphertext
    ciphertext=$(cat "$dir/clipboard")
    [ "$ciphertext" = 'lmod n uo Ha' ] \
        || fail "$name: Codificar gave '$ciphertext', not 'lmod n uo Ha'"

    # The program is the process that strace started: the one whose trace begins with its execve.
    local main_trace
    main_trace=$(grep -l -m 1 "^execve(\"$program\"" "$dir"/trace.* | head -n 1)
    local app=${main_trace##*.}
    # shellcheck disable=SC2086
    xdotool windowactivate --sync "$wid" key $cerrar_keys
    wait_for 30 sh -c "! kill -0 $app 2>/dev/null" || fail "$name: Cerrar did not end the program"

    # Every process the program started is traced, so strace ends only when the last of them has.
    # Any still running once the program has ended were left behind: they are named, and ended
    # here, by their ids, so that the machine is not left with them.
    local left_running=()
    if ! wait_for 30 sh -c "! kill -0 $tracer 2>/dev/null"; then
        local trace pid
        for trace in "$dir"/trace.*; do
            pid=${trace##*.}
            if kill -0 "$pid" 2>/dev/null; then
                left_running+=("$pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null || true)")
                kill "$pid" 2>/dev/null || true
            fi
        done
    fi
    local status=0
    wait "$tracer" || status=$?
    [ ${#left_running[@]} -eq 0 ] \
        || fail "$name: the program left processes running: $(printf "'%s' " "${left_running[@]}")"
    [ "$status" -eq 0 ] || fail "$name: the program ended with status $status"

    check_trace "$name" "$dir"
    echo "$name: Codificar gave '$ciphertext'; the program wrote no file, opened no internet" \
        "socket, started no other program and left no process behind"
}

# check_trace NAME DIR: the calls traced in DIR and the folders the session gave the program.
check_trace() {
    local name=$1 dir=$2
    local home="$dir/home"
    # What may be written, and why: strace_findings.awk beside this script.
    if ! cat "$dir"/trace.* | awk -v cwd="$dir/cwd" -v home="$home" -v program="$program" \
        -v runtime="$dir/tmp/runtime-$(id -un)" -f "$(dirname "$0")/strace_findings.awk" \
        >"$work/findings"; then
        cat "$work/findings" >&2
        fail "$name: the program wrote files, opened internet sockets or started other programs" \
            "(calls above)"
    fi

    # The same, seen from the folders it was given: nothing was left there.
    local folders=("$dir/home" "$dir/tmp" "$dir/cwd") left
    [ -d "$dir/runtime" ] && folders+=("$dir/runtime")
    left=$(find "${folders[@]}" -mindepth 1 ! -path "$home/.cache" \
        ! -path "$home/.cache/fontconfig" ! -path "$home/.cache/fontconfig/*")
    [ -z "$left" ] || fail "$name: the program left files behind: $left"
}

run_session no-bus-with-runtime runtime
run_session no-bus-no-runtime none
