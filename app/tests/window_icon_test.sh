#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the built program in a real X server with a window manager and reads the icon its window
# hands to the window manager, panels and window switchers (_NET_WM_ICON): the square application
# icon at every size it is drawn at, each one the drawing rendered for that size, not a scaled or
# letterboxed picture.
#   window_icon_test.sh PROGRAM RESOURCES
# RESOURCES is ui/resources: icon-sizes lists the sizes, and icons/ holds ulbera-<size>.png.
set -euo pipefail
program=$1
icons=$2/icons
mapfile -t icon_sizes < <(grep -E '^[0-9]+$' "$2/icon-sizes")
[ ${#icon_sizes[@]} -gt 0 ] || { echo "FAIL: no sizes in $2/icon-sizes" >&2; exit 1; }
source "$(dirname "$0")/../../support/x11/x11_session.sh"

start_x_session

start_program "$program"
# The window is given its icon once it has painted its first frame, a moment after it appears.
wait_for 30 sh -c 'xprop -id "$1" _NET_WM_ICON | grep -q =' _ "$wid" ||
    fail "the window was given no icon"

# The property is a list of icons, each its width, its height and then its pixels as ARGB numbers;
# one line "WIDTH HEIGHT" per icon, followed by its pixels one a line, goes to icons.txt. xprop
# reads 250,000 bytes of a property unless told more; a list cut short fails here.
xprop -len 16000000 -id "$wid" -notype -f _NET_WM_ICON 32c _NET_WM_ICON >"$work/property"
awk '{
    sub(/^[^=]*= */, "")
    n = split($0, v, /, */)
    for (i = 1; i + 1 <= n; i += 2 + v[i] * v[i + 1]) {
        if (i + 1 + v[i] * v[i + 1] > n) { print "cut short" > "/dev/stderr"; exit 1 }
        print v[i], v[i + 1]
        for (p = 0; p < v[i] * v[i + 1]; p++) print v[i + 2 + p]
    }
}' "$work/property" >"$work/icons.txt" || fail "the window's list of icons is cut short"
sizes=$(awk 'NF == 2 { printf "%sx%s ", $1, $2 }' "$work/icons.txt")
echo "window icon: ${sizes% }"
expected=$(for size in "${icon_sizes[@]}"; do printf '%sx%s ' "$size" "$size"; done)
[ "$sizes" = "$expected" ] ||
    fail "the window does not give the square icon at each size: $(head -c 200 "$work/property")"

# Each size shows its own rendering. The window system gets the pixels through the toolkit's
# premultiplied form, which rounds the colour of faint pixels, so the colours are compared as they
# are drawn, weighted by their alpha: within one step of the PNG's, as alpha is.
for size in "${icon_sizes[@]}"; do
    awk -v size="$size" 'NF == 2 { taking = ($1 == size); next } taking' "$work/icons.txt" \
        >"$work/window-$size.txt"
    convert "$icons/ulbera-$size.png" -depth 8 rgba:- | od -An -v -tu1 |
        awk '{ for (i = 1; i <= NF; i++) print $i }' >"$work/png-$size.txt"
    differing=$(awk '
        function off(d) { return d < -1 || d > 1 }
        NR == FNR { png[NR - 1] = $1; next }
        {
            q = 4 * (FNR - 1)
            a = int($1 / 16777216)
            c[0] = int($1 / 65536) % 256; c[1] = int($1 / 256) % 256; c[2] = $1 % 256
            wrong = off(a - png[q + 3])
            for (k = 0; k < 3; k++) wrong = wrong || off((c[k] - png[q + k]) * a / 255)
            bad += wrong
        }
        END { print bad + 0, FNR }' "$work/png-$size.txt" "$work/window-$size.txt")
    read -r bad count <<<"$differing"
    [ "$count" -eq $((size * size)) ] || fail "the $size px icon has $count pixels"
    [ "$bad" -eq 0 ] || fail "$bad of the $size px icon's pixels are not those of ulbera-$size.png"
done
echo "1 passed, 0 failed"
