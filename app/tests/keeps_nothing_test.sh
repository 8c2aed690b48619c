#!/usr/bin/env bash
# Uses the program as a person would, under strace, and shows that it keeps nothing: it writes or
# creates no file and opens no internet socket. In a real X server with a window manager it types
# a message, encodes it with Archivo > Codificar and the key 362514, copies the ciphertext (to prove
# the encoding happened, and what it gave) and leaves with Archivo > Cerrar, which must end the
# program with status 0. The trace then must hold no write outside the toolkit's own caches below.
#   keeps_nothing_test.sh PROGRAM
set -euo pipefail
program=$(readlink -f "$1")
source "$(dirname "$0")/x11_session.sh"

start_x_session
# A fresh home, runtime folder and working folder, so that whatever the program left there is seen
# and nothing of the machine's is touched. A desktop session always has a message bus; without one
# libdbus would start its own (dbus-launch --autolaunch), which is not the program, so the address
# names a bus that is not there.
mkdir -m 700 "$work/home" "$work/runtime" "$work/cwd"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus"
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME
# In a sanitizer build: LeakSanitizer stops the program's threads with ptrace, which strace already
# holds, so it would end the program with status 1; the other tests look for leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# One trace file per thread and process (-ff), so that no call is split across lines; full paths
# (-s), and the folder of every descriptor (-y) for the calls relative to one.
syscalls=open,openat,openat2,creat,mkdir,mkdirat,mknod,mknodat,rename,renameat,renameat2
syscalls+=,link,linkat,symlink,symlinkat,unlink,unlinkat,rmdir,truncate,socket,connect,bind,sendto
(cd "$work/cwd" && exec strace -f -ff -qq -e signal=none -s 4096 -y -o "$work/trace" \
    -e trace="$syscalls" "$program") >"$work/program.log" 2>&1 &
app=$!
pids+=($app)

wait_for 30 find_window '^Zarvento :: Ulbera$' || fail "no apareció la ventana «Zarvento :: Ulbera»"
wid=$(head -n 1 "$work/wid")
xdotool windowactivate --sync "$wid" type --delay 20 'Hola mundo'
# Alt+A opens Archivo with its first command, Codificar, chosen; the key prompt is modal, so the
# key is typed only once it has the focus.
xdotool key alt+a Return
wait_for 10 find_window '^Clave$' || fail "Codificar no pidió la clave (no apareció «Clave»)"
xdotool windowactivate --sync "$(head -n 1 "$work/wid")" type --delay 20 '362514'
xdotool key Return
wait_for 10 sh -c '! xdotool search --onlyvisible --name "^Clave$" >/dev/null' \
    || fail "la ventana «Clave» no se cerró al aceptar la clave"

# "Hola mundo" padded to 12 characters is the blocks "Hola m" and "undo  "; 362514 reorders them
# into "lmo Ha" and "d n uo", and interleaving gives the front half of the first, the second
# whole, then the back half of the first.
xdotool windowactivate --sync "$wid" key ctrl+a ctrl+c
wait_for 10 sh -c 'xclip -o -selection clipboard >"$1" 2>/dev/null && test -s "$1"' \
    clipboard "$work/clipboard" || fail "no se pudo copiar el texto de la ventana"
ciphertext=$(cat "$work/clipboard")
[ "$ciphertext" = 'lmod n uo Ha' ] \
    || fail "Codificar dio «$ciphertext» en vez de «lmod n uo Ha»"

# Up from Codificar wraps round to the last command, Cerrar.
xdotool windowactivate --sync "$wid" key alt+a Up Return
wait_for 10 sh -c "! kill -0 $app 2>/dev/null" || fail "Cerrar no terminó el programa"
status=0
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "el programa terminó con el código $status"

# Where the toolkit may write, and why; nothing else is allowed.
#  - Fontconfig's caches, /var/cache/fontconfig when it is writable (root) and ~/.cache/fontconfig
#    otherwise: fontconfig rewrites its cache of a font folder that changed since the cache was
#    made (a font installed since). The files list the system's fonts, nothing of the user's.
#    Only fontconfig's own names are allowed: <hash>-<arch>.cache-<version> and CACHEDIR.TAG,
#    with the .TMP-*, .LCK and .NEW it writes them through; and the creation of the folders.
# The runtime folder is not among them: Qt only checks that $XDG_RUNTIME_DIR exists (a mkdir that
# fails), as it does in every desktop session.
if ! cat "$work"/trace.* | awk -v cwd="$work/cwd" -v home="$HOME" '
    function normal(p) {
        gsub(/\/\/+/, "/", p)
        while (sub(/\/\.\//, "/", p)) {}
        while (sub(/\/[^\/]+\/\.\.(\/|$)/, "/", p)) {}
        sub(/\/\.?$/, "", p)
        return p
    }
    function cache_file(p, folder,    name) {
        if (substr(p, 1, length(folder) + 1) != folder "/") return 0
        name = substr(p, length(folder) + 2)
        return name ~ /^([0-9a-f]+-[a-z0-9]+\.cache-[0-9]+|CACHEDIR\.TAG)(\.TMP-[A-Za-z0-9]+|\.LCK|\.NEW)?$/
    }
    function allowed(call, p) {
        if (cache_file(p, "/var/cache/fontconfig") || cache_file(p, home "/.cache/fontconfig"))
            return 1
        return call ~ /^mkdir/ && (p == "/var/cache/fontconfig" || p == home "/.cache" ||
                                   p == home "/.cache/fontconfig")
    }
    function report(what) {
        print "  " what ": " $0
        bad++
    }
    {
        call = substr($0, 1, index($0, "(") - 1)
        succeeded = $0 !~ /\) += -1 /
    }
    call == "socket" || call == "connect" || call == "bind" || call == "sendto" {
        if ($0 ~ /^socket\(AF_INET6?,/ || $0 ~ /sa_family=AF_INET6?,/)
            report("socket de internet")
        next
    }
    !succeeded { next }
    {
        # The paths the call names, each resolved against the folder of its descriptor. A call
        # without one (mkdir, rename...) is taken as relative to the folder the program started in,
        # where nothing is allowed: a change of folder can only make the check stricter.
        rest = substr($0, length(call) + 2)
        writes = call !~ /^open/
        n = 0
        while (match(rest, /"([^"\\]|\\.)*"/)) {
            start = RSTART
            len = RLENGTH
            path = substr(rest, start + 1, len - 2)
            before = substr(rest, 1, start - 1)
            folder = cwd
            if (match(before, /<[^>]*>, $/)) folder = substr(before, RSTART + 1, RLENGTH - 4)
            rest = substr(rest, start + len)
            n++
            # The target of a symbolic link is text, not a place written to.
            if (call ~ /^symlink/ && n == 1) continue
            if (call ~ /^open/ && n == 1) {
                flags = rest
                sub(/\).*/, "", flags)
                if (flags ~ /O_(WRONLY|RDWR|CREAT|TRUNC)/) writes = 1
            }
            if (path !~ /^\//) path = folder "/" path
            paths[n] = normal(path)
        }
        if (!writes) next
        for (i = 1; i <= n; i++) {
            if (call ~ /^symlink/ && i == 1) continue
            if (!allowed(call, paths[i])) { report("escribió en " paths[i]); break }
        }
    }
    END { exit (bad > 0) }
' >"$work/findings"; then
    cat "$work/findings" >&2
    fail "el programa escribió archivos o abrió sockets de internet (llamadas arriba)"
fi

# The same, seen from the folders it was given: nothing was left there.
left=$(find "$HOME" "$XDG_RUNTIME_DIR" "$work/cwd" -mindepth 1 ! -path "$HOME/.cache" \
    ! -path "$HOME/.cache/fontconfig" ! -path "$HOME/.cache/fontconfig/*")
[ -z "$left" ] || fail "el programa dejó archivos: $left"
echo "Codificar dio «$ciphertext»; el programa no escribió archivos ni abrió sockets de internet"
