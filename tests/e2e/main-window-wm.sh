#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Under a window manager, which frames the window only as it maps it: the
# main window's outer frame, title bar included, still stands centred on the
# screen; the window carries the class that ties it to the menu entry; and
# Enter ends the program with status 0.
. "$(dirname "$0")/lib.sh"

install_program "$1" "$2"
start_x 1024x768
start_wm
start_program
window=$(wait_window Tellomir)
frame=$(frame_of "$window")
[ "$frame" != "$window" ] || fail "the window manager put no frame around the window"

read -r _ _ width height <<<"$(geometry_of "$window")"
[ "$width" = 498 ] && [ "$height" = 309 ] || fail "client area is ${width}x${height}, not 498x309"

# The program re-centres the window once the frame is known; give it a moment.
for _ in $(seq 50); do
    read -r left top frame_width frame_height <<<"$(geometry_of "$frame")"
    [ "$left" = $(( (1024 - frame_width) / 2 )) ] && [ "$top" = $(( (768 - frame_height) / 2 )) ] && break
    sleep 0.1
done
[ "$frame_height" -gt "$height" ] || fail "the frame (${frame_width}x${frame_height}) has no title bar"
[ "$left" = $(( (1024 - frame_width) / 2 )) ] && [ "$top" = $(( (768 - frame_height) / 2 )) ] \
    || fail "frame ${frame_width}x${frame_height} at $left,$top is not centred"

class=$(xprop -id "$window" WM_CLASS | sed 's/^[^=]*= //')
[ "$class" = '"tellomir", "Tellomir"' ] || fail "window class is $class"

press "$window" Return
wait_exit 10
[ "$exit_status" = 0 ] || fail "exit status $exit_status after Enter"
echo "PASS: frame ${frame_width}x${frame_height} centred at $left,$top; class $class; Enter ended it with status 0"
