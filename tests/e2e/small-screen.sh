#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# On a screen smaller than the main window the window is still centred: its
# left and top edges lie off the screen by half the excess, not clamped.
. "$(dirname "$0")/lib.sh"

install_program "$1" "$2"
start_x 400x300
start_program
window=$(wait_window Tellomir)

left=$(window_field "$window" "Absolute upper-left X")
top=$(window_field "$window" "Absolute upper-left Y")
# 498 x 309 on 400 x 300: 98 and 9 pixels too large. Half of 9 is 4.5, which
# may land on either pixel.
[ "$left" = -49 ] && { [ "$top" = -4 ] || [ "$top" = -5 ]; } \
    || fail "window at $left,$top, not at -49,-4 (half its excess off the screen)"

press "$window" Return
wait_exit 10
[ "$exit_status" = 0 ] || fail "exit status $exit_status after Enter"
echo "PASS: on a 400x300 screen the main window stands at $left,$top"
