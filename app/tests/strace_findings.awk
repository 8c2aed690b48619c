# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the calls of an strace -f -ff -y -s 4096 trace of the program (the trace files put
# together, one call a line) and prints each call that keeps something or reaches out: a write
# to a file or folder that is not allowed below, an internet socket, or the start of any program
# but the program itself. Exits 1 when it printed any. Its variables (awk -v):
#   program   the program's path, as strace started it
#   cwd       the folder the program started in, against which a path without a folder counts
#   home      the home folder the program was given
#   runtime   the runtime folder Qt falls back to: runtime-<user> in the temporary folder
#
# Where the toolkit may write, and why; nothing else is allowed.
#  - Fontconfig's caches, /var/cache/fontconfig when it is writable (root) and
#    ~/.cache/fontconfig otherwise: fontconfig rewrites its cache of a font folder that changed
#    since the cache was made (a font installed since). The files list the system's fonts,
#    nothing of the user's. Only fontconfig's own names are allowed:
#    <hash>-<arch>.cache-<version> and CACHEDIR.TAG, with the .TMP-*, .LCK and .NEW it writes
#    them through; and the creation of the folders.
#  - Qt's runtime folder, which it makes if it is missing (a mkdir that fails where it exists):
#    the runtime-<user> it falls back to in the temporary folder, which the program removes
#    again (a look at the folder afterwards shows it gone).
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
    if ((call ~ /^mkdir/ || call == "rmdir") && p == runtime)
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
call ~ /^execve/ {
    # The one program started is the program itself, by strace.
    if (index($0, "execve(\"" program "\",") != 1 || execs++) report("executed")
    next
}
call == "socket" || call == "connect" || call == "bind" || call == "sendto" {
    if ($0 ~ /^socket\(AF_INET6?,/ || $0 ~ /sa_family=AF_INET6?,/)
        report("internet socket")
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
        if (!allowed(call, paths[i])) { report("wrote to " paths[i]); break }
    }
}
END { exit (bad > 0) }
