#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the built program in a real X server with a window manager, on screens of several sizes
# and scales, some with a panel, and checks that its window appears with the designed caption;
# that the window, its frame included (the window manager's frame window, as the X server has
# it), lies inside the screen's available area, at the designed client area (673 x 426 pixels at
# 96 DPI, that many times the scale in device pixels at a scale or DPI above) where that fits and
# shrunk to that area where it does not; that the text area is laid out at start exactly as after
# a resize back to the same size; that the window manager can maximise and restore it; and that
# closing it from the window manager, as a user would, ends the program cleanly.
#   window_smoke_test.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/../../support/x11/x11_session.sh"

# screen | DPI (also Xft.dpi) | QT_SCALE_FACTOR | device pixels to a pixel | expected client
# area, or "screen" where the designed window does not fit and is shrunk to the screen's
# available area | pixels a panel keeps at the bottom of the screen. Where a pixel is not a whole
# number of device pixels, every measure is rounded, and the window may lie a few device pixels
# short of the available area's edges.
screens=(
    "1280x800|96||1|673x426"
    "1600x1200|96|2|2|1346x852"
    "1600x1200|96|1.5|1.5|1010x639"
    "1600x1200|192||2|1346x852"
    "1920x1080|96|2|2|1346x852"
    "1920x1080|96|1.5|1.5|1010x639"
    "1920x1080|192||2|1346x852"
    "2560x1440|96|2|2|1346x852"
    "2560x1440|96|1.5|1.5|1010x639"
    "2560x1440|192||2|1346x852"
    "1280x800|96|1.5|1.5|1010x639"
    "1366x768|144||1.5|1010x639"
    "1280x800|192||2|screen"
    "1024x768|96|1.75|1.75|screen"
    "1920x1080|96|2|2|1346x852|48"
    "1366x768|96|1.5|1.5|1010x639|40"
    "1280x800|192||2|screen|48"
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

# Prints the place and size of an X window, as the server has it: X Y WIDTH HEIGHT.
window_geometry() { # WINDOW
    xwininfo -id "$1" | awk -F: '/Absolute upper-left X/ { x = $2 } /Absolute upper-left Y/ { y = $2 }
        /^ *Width/ { w = $2 } /^ *Height/ { h = $2 } END { print x + 0, y + 0, w + 0, h + 0 }'
}

# The client window's place and size; the frame's extents around it, as the window manager
# declares them; and the place and size of the window manager's frame window, the client's parent.
read_geometry() { # WINDOW
    read -r X Y WIDTH HEIGHT <<<"$(window_geometry "$1")"
    read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS |
        sed 's/.*= //; s/,/ /g')
    local parent
    parent=$(xwininfo -id "$1" -tree | awk '/Parent window id:/ { print $4 }')
    [ "$parent" != "$(xwininfo -root | awk '/Window id:/ { print $4 }')" ] ||
        fail "the window has no frame window"
    read -r FRAME_X FRAME_Y FRAME_WIDTH FRAME_HEIGHT <<<"$(window_geometry "$parent")"
}

# Waits, five seconds at most, until the window's place, size and text area stay as they are
# from one look to the next, and leaves its geometry read.
rest() { # WINDOW
    local previous= now
    read_geometry "$1"
    for _ in $(seq 50); do
        now="$X $Y $WIDTH $HEIGHT $FRAME_X $FRAME_Y $(text_rows "$1" "$WIDTH" "$HEIGHT")"
        [ "$now" = "$previous" ] && break
        previous=$now
        sleep 0.1
        read_geometry "$1"
    done
}

# Whether the ratio of device pixels to a pixel is a whole number.
whole() { # RATIO
    [ "${1%.*}" = "$1" ]
}

for row in "${screens[@]}"; do
    IFS='|' read -r size dpi scale ratio client panel <<<"$row"
    panel=${panel:-0}
    label="screen $size at $dpi dpi${scale:+, scale $scale}"
    [ "$panel" = 0 ] || label+=", a panel of $panel pixels"
    start_x_session "$size" "$dpi" "$panel"
    # The available area, as the window manager announces it: the screen less the panel.
    screen_width=${size%x*} screen_height=${size#*x}
    area_height=$((screen_height - panel))
    read -r area < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g' | cut -d' ' -f1-4)
    [ "$area" = "0 0 $screen_width $area_height" ] ||
        fail "$label: the available area is $area, not 0 0 $screen_width $area_height"
    if [ -n "$scale" ]; then export QT_SCALE_FACTOR=$scale; else unset QT_SCALE_FACTOR; fi

    start_program "$program" "$label"
    wait_for 30 sh -c "xprop -id $wid _NET_FRAME_EXTENTS | grep -q '= '" \
        || fail "$label: the window manager did not frame the window"
    # The window is framed, then laid out again and, where needed, moved: wait until it rests.
    rest "$wid"

    frame="$FRAME_X,$FRAME_Y ${FRAME_WIDTH}x$FRAME_HEIGHT"
    # The frame window is where the window manager says the frame lies.
    [ "$frame" = "$((X - left)),$((Y - top)) $((WIDTH + left + right))x$((HEIGHT + top + bottom))" ] ||
        fail "$label: the frame window ($frame) is not where the frame's extents put it"
    if [ "$FRAME_X" -lt 0 ] || [ "$FRAME_Y" -lt 0 ] ||
        [ $((FRAME_X + FRAME_WIDTH)) -gt "$screen_width" ] ||
        [ $((FRAME_Y + FRAME_HEIGHT)) -gt "$area_height" ]; then
        fail "$label: the window ($frame) reaches past the available area"
    fi

    read -r first_black last_black <<<"$(text_rows "$wid" "$WIDTH" "$HEIGHT")"
    [ -n "$first_black" ] || fail "$label: the text area was not found in the window"
    if whole "$ratio"; then
        # Within the rounding of a frame of odd device pixels to whole pixels of the window's.
        short=$((2 * ratio)) off_by=0
    else
        # Every measure is rounded: the window is kept up to three pixels inside the area, and
        # its shrunk size is rounded once more on each side.
        short=$(awk "BEGIN { print int(5 * $ratio + 0.999) }") off_by=1
    fi
    # Its first black row, less its one-pixel frame, is where the client area begins.
    client_height=$(awk "BEGIN { print int($HEIGHT - ($first_black - $ratio) + 0.5) }")
    if [ "$client" = screen ]; then
        if [ "$FRAME_WIDTH" -lt $((screen_width - short)) ] ||
            [ "$FRAME_HEIGHT" -lt $((area_height - short)) ]; then
            fail "$label: the window ($frame) was not fitted to the screen"
        fi
    else
        width_off=$((WIDTH - ${client%x*})) height_off=$((client_height - ${client#*x}))
        if [ ${width_off#-} -gt $off_by ] || [ ${height_off#-} -gt $off_by ]; then
            fail "$label: the client area is ${WIDTH}x${client_height}, not $client"
        fi
    fi

    # A resize away and back to the same size lays the window out as it was at start.
    at_start="$first_black $last_black"
    xdotool windowsize --sync "$wid" $((WIDTH - 40)) $((HEIGHT - 40))
    wait_for 30 sh -c '[ "$(xwininfo -id "$1" | awk "/^ *Width/ { print \$2 }")" = "$2" ]' \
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

    # Maximised from its title bar (a double click in openbox), the window stays maximised, though
    # its frame's margins change; restored, it goes back to where it was.
    read_geometry "$wid"
    restored="$FRAME_X,$FRAME_Y ${FRAME_WIDTH}x$FRAME_HEIGHT"
    xdotool mousemove --sync $((FRAME_X + FRAME_WIDTH / 2)) $((FRAME_Y + top / 2)) \
        click --repeat 2 --delay 80 1
    wait_for 30 sh -c "xprop -id $wid _NET_WM_STATE | grep -q MAXIMIZED_HORZ" ||
        fail "$label: a double click on the title bar did not maximise the window"
    rest "$wid"
    xprop -id "$wid" _NET_WM_STATE | grep -q 'MAXIMIZED_VERT, _NET_WM_STATE_MAXIMIZED_HORZ' ||
        fail "$label: the window did not stay maximised: $(xprop -id "$wid" _NET_WM_STATE)"
    xdotool mousemove --sync $((FRAME_X + FRAME_WIDTH / 2)) $((FRAME_Y + top / 2)) \
        click --repeat 2 --delay 80 1
    wait_for 30 sh -c "! xprop -id $wid _NET_WM_STATE | grep -q MAXIMIZED" ||
        fail "$label: a second double click on the title bar did not restore the window"
    rest "$wid"
    [ "$FRAME_X,$FRAME_Y ${FRAME_WIDTH}x$FRAME_HEIGHT" = "$restored" ] ||
        fail "$label: restored, the window is at $FRAME_X,$FRAME_Y ${FRAME_WIDTH}x$FRAME_HEIGHT," \
            "not $restored"

    # Closing from the window manager (Alt+F4 in openbox) ends the program. Now and then, after
    # the resizes above, openbox misses the first press of a key it grabs (seen about once in
    # twenty screens, with the window active); a user presses again.
    xdotool windowactivate --sync "$wid" key --clearmodifiers alt+F4
    if ! wait_for 10 sh -c "! kill -0 $app 2>/dev/null"; then
        echo "$label: Alt+F4 a second time"
        xdotool windowactivate --sync "$wid" key --clearmodifiers alt+F4
        wait_for 30 sh -c "! kill -0 $app 2>/dev/null" ||
            fail "$label: the program did not end when its window was closed"
    fi
    status=0
    wait "$app" || status=$?
    [ "$status" -eq 0 ] || fail "$label: the program ended with status $status"
    stop_x_session
done
echo "1 passed, 0 failed"
