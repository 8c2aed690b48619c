#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the built program in a real X server with a window manager, on screens of several sizes
# and scales, and checks that its window appears with the designed caption; that the window, its
# frame included, lies inside the screen, at the designed client area (673 x 426 pixels at
# 96 DPI, twice that at twice the scale) where that fits and shrunk to the screen where it does
# not; that the text area is laid out at start exactly as after a resize back to the same size;
# and that closing it from the window manager, as a user would, ends the program cleanly.
#   window_smoke_test.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/../../support/x11/x11_session.sh"

# screen | DPI (also Xft.dpi) | QT_SCALE_FACTOR | device pixels to a pixel | expected client
# area, or "screen" where the designed window does not fit and is shrunk to the screen
screens=(
    "1280x800|96||1|673x426"
    "1600x1200|96|2|2|1346x852"
    "1600x1200|192||2|1346x852"
    "1280x800|192||2|screen"
)

# Where the X server knows a place, it is asked: the window's place and size (xwininfo) and the
# frame's extents around it (_NET_FRAME_EXTENTS), in read_geometry below. The menu bar and the
# text area are widgets that Qt draws inside that one X window (it has no child windows), so the
# server knows neither where the client area below the menu bar begins nor where Text1 lies; only
# the window's pixels show it. Text1 lies at the client area's top-left corner, black inside its
# one-pixel frame; below it the window's grey shows. Prints the first and last black rows of a
# column near the right edge.
text_rows() { # WINDOW WIDTH HEIGHT
    import -window "$1" "$work/window.png"
    convert "$work/window.png" -crop "1x${3}+$(($2 - 60))+0" +repage txt:- |
        awk -F'[,:]' '/#000000/ { if (first == "") first = $2; last = $2 } END { print first, last }'
}

# The client window's place and size, and the frame's extents around it, from the X server.
read_geometry() { # WINDOW
    eval "$(xwininfo -id "$1" | awk -F: '
        /Absolute upper-left X/ { print "X=" $2 } /Absolute upper-left Y/ { print "Y=" $2 }
        /^ *Width/ { print "WIDTH=" $2 } /^ *Height/ { print "HEIGHT=" $2 }' | tr -d ' ')"
    read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS |
        sed 's/.*= //; s/,/ /g')
}

for row in "${screens[@]}"; do
    IFS='|' read -r size dpi scale ratio client <<<"$row"
    label="screen $size at $dpi dpi${scale:+, scale $scale}"
    start_x_session "$size" "$dpi"
    if [ -n "$scale" ]; then export QT_SCALE_FACTOR=$scale; else unset QT_SCALE_FACTOR; fi

    start_program "$program" "$label"
    wait_for 10 sh -c "xprop -id $wid _NET_FRAME_EXTENTS | grep -q '= '" \
        || fail "$label: the window manager did not frame the window"
    # The window is framed, then laid out again and, where needed, moved: wait until it rests.
    read_geometry "$wid"
    previous=
    for _ in $(seq 50); do
        now="$X $Y $WIDTH $HEIGHT $(text_rows "$wid" "$WIDTH" "$HEIGHT")"
        [ "$now" = "$previous" ] && break
        previous=$now
        sleep 0.1
        read_geometry "$wid"
    done

    screen_width=${size%x*} screen_height=${size#*x}
    frame="$((X - left)),$((Y - top)) $((WIDTH + left + right))x$((HEIGHT + top + bottom))"
    if [ $((X - left)) -lt 0 ] || [ $((Y - top)) -lt 0 ] ||
        [ $((X + WIDTH + right)) -gt "$screen_width" ] ||
        [ $((Y + HEIGHT + bottom)) -gt "$screen_height" ]; then
        fail "$label: the window ($frame) reaches past the screen"
    fi

    read -r first_black last_black <<<"$(text_rows "$wid" "$WIDTH" "$HEIGHT")"
    [ -n "$first_black" ] || fail "$label: the text area was not found in the window"
    # Its first black row, less its frame, is where the client area begins.
    client_height=$((HEIGHT - (first_black - ratio)))
    if [ "$client" = screen ]; then
        # Within the rounding of a frame of odd device pixels to whole pixels of the window's.
        if [ $((WIDTH + left + right)) -lt $((screen_width - 2 * ratio)) ] ||
            [ $((HEIGHT + top + bottom)) -lt $((screen_height - 2 * ratio)) ]; then
            fail "$label: the window ($frame) was not fitted to the screen"
        fi
    else
        [ "${WIDTH}x${client_height}" = "$client" ] ||
            fail "$label: the client area is ${WIDTH}x${client_height}, not $client"
    fi

    # A resize away and back to the same size lays the window out as it was at start.
    at_start="$first_black $last_black"
    xdotool windowsize --sync "$wid" $((WIDTH - 40)) $((HEIGHT - 40))
    wait_for 10 sh -c '[ "$(xwininfo -id "$1" | awk "/^ *Width/ { print \$2 }")" = "$2" ]' \
        x "$wid" $((WIDTH - 40)) || fail "$label: the window did not change its size"
    xdotool windowsize --sync "$wid" "$WIDTH" "$HEIGHT"
    after=$(text_rows "$wid" "$WIDTH" "$HEIGHT")
    for _ in $(seq 30); do
        [ "$after" = "$at_start" ] && break
        sleep 0.1
        after=$(text_rows "$wid" "$WIDTH" "$HEIGHT")
    done
    echo "$label: frame $frame; text area in rows $at_start at start and $after" \
        "after the resize"
    [ "$after" = "$at_start" ] ||
        fail "$label: the text area takes rows $at_start at start and $after afterwards"

    # Closing from the window manager (Alt+F4 in openbox) ends the program. Now and then, after
    # the resizes above, openbox misses the first press of a key it grabs (seen about once in
    # twenty screens, with the window active); a user presses again.
    xdotool windowactivate --sync "$wid" key --clearmodifiers alt+F4
    if ! wait_for 5 sh -c "! kill -0 $app 2>/dev/null"; then
        echo "$label: Alt+F4 a second time"
        xdotool windowactivate --sync "$wid" key --clearmodifiers alt+F4
        wait_for 10 sh -c "! kill -0 $app 2>/dev/null" ||
            fail "$label: the program did not end when its window was closed"
    fi
    status=0
    wait "$app" || status=$?
    [ "$status" -eq 0 ] || fail "$label: the program ended with status $status"
    stop_x_session
done
echo "1 passed, 0 failed"
