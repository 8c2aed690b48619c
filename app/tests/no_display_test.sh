#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Without a display the program says so in one line, with the command that runs it under a virtual
# display from where the user stands, and ends with status 1 instead of the toolkit's abort. Where
# the display is there but the platform cannot start, it says that instead, with the toolkit's
# reason, and blames no display.
#   no_display_test.sh PROGRAM
set -euo pipefail
program=$(readlink -f "$1")
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0

# start DIR PATH ENVIRONMENT... -- PROGRAM: runs PROGRAM in DIR with that search path and that
# environment, without a display; it must end with status 1 after one line, left in $output.
start() {
    local dir=$1 path=$2 status=0
    shift 2
    output=$(cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        XDG_RUNTIME_DIR=/nonexistent PATH="$path" "$@" 2>&1 </dev/null) || status=$?
    echo "$output"
    [ "$status" -eq 1 ] || fail "it ended with status $status, not 1"
    [ "$(printf '%s\n' "$output" | grep -c .)" -eq 1 ] || fail "it said more than one line"
}

no_display="Ulbera no puede abrir su ventana: no hay una pantalla gráfica disponible (revise"
no_display+=" DISPLAY o WAYLAND_DISPLAY). Para probarlo sin pantalla: xvfb-run -a "

# resolve DIR PATH COMMAND: the file the shell starts for COMMAND in DIR with the search path PATH.
resolve() {
    (cd "$1" && PATH=$2 && readlink -f "$(command -v -- "$3")") || echo "nothing for $3"
}

# suggests NAME DIR PATH EXECUTABLE COMMAND: started as EXECUTABLE from DIR with the search path
# PATH, the program names COMMAND, and COMMAND, read by the shell there, starts the program.
suggests() {
    local name=$1 dir=$2 path=$3 executable=$4 expected=$5
    start "$dir" "$path" "$executable"
    [ "$output" = "$no_display$expected" ] ||
        fail "$name: it did not suggest 'xvfb-run -a $expected'"
    local -a words
    eval "words=(${output#*sin pantalla: })"
    [ "${#words[@]}" -eq 3 ] || fail "$name: the command is not xvfb-run -a and one word"
    [ "$(resolve "$dir" "$path" "${words[2]}")" = "$(resolve "$dir" "$path" "$executable")" ] ||
        fail "$name: from $dir, '${words[2]}' is not the program that was started"
    passed=$((passed + 1))
}

folder=$(dirname "$program")
below=$(basename "$folder")/$(basename "$program")
# The program's name on the search path, as for the installed package.
mkdir "$work/bin" "$work/other-bin"
ln -s "$program" "$work/bin/$(basename "$program")"
# Another program by the same name first on the search path.
printf '#!/bin/sh\n' >"$work/other-bin/$(basename "$program")"
chmod +x "$work/other-bin/$(basename "$program")"
# A copy in a folder whose name the shell must have quoted.
mkdir "$work/it's here"
cp "$program" "$work/it's here/"

suggests from_the_folder_above "$folder/.." /usr/bin:/bin "$program" "$below"
suggests from_its_own_folder "$folder" /usr/bin:/bin "$program" "./$(basename "$program")"
suggests from_elsewhere "$work" /usr/bin:/bin "$program" "$program"
suggests found_by_name "$work" "$work/bin:/usr/bin:/bin" "$(basename "$program")" \
    "$(basename "$program")"
suggests another_found_by_name "$work" "$work/other-bin:/usr/bin:/bin" "$program" "$program"
suggests in_a_folder_to_quote "$work" /usr/bin:/bin "$work/it's here/$(basename "$program")" \
    "'it'\\''s here/$(basename "$program")'"

# A display is named, and the platform asked for does not exist: Qt never reaches the display.
start "$work" /usr/bin:/bin DISPLAY=:0 QT_QPA_PLATFORM=nonexistent "$program"
case "$output" in
    *pantalla*) fail "it blamed the display for a platform that does not exist" ;;
    *"no se pudo iniciar"*'"nonexistent"'*) passed=$((passed + 1)) ;;
    *) fail "it did not say that the platform could not start, with Qt's reason" ;;
esac
echo "$passed passed, 0 failed"
