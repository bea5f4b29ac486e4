#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the built program under Xvfb, checks that its main window is centred
# with the right client size, and that Enter ends it with status 0.
. "$(dirname "$0")/lib.sh"

install_program "$1" "$2"
start_x 1024x768
start_program
window=$(wait_window Tellomir)

width=$(window_field "$window" Width)
height=$(window_field "$window" Height)
left=$(window_field "$window" "Absolute upper-left X")
top=$(window_field "$window" "Absolute upper-left Y")
[ "$width" = 498 ] && [ "$height" = 309 ] || fail "client area is ${width}x${height}, not 498x309"
[ "$left" = $(( (1024 - 498) / 2 )) ] && [ "$top" = $(( (768 - 309) / 2 )) ] \
    || fail "window at $left,$top is not centred"

press "$window" Return
wait_exit 10
[ "$exit_status" = 0 ] || fail "exit status $exit_status after Enter"
echo "PASS: main window centred at $left,$top, ${width}x${height}; Enter ended it with status 0"
