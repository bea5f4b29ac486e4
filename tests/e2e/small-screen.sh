#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# On a screen smaller than the windows, each window's frame keeps its
# top-left corner, where its title bar begins, on the screen: the main
# window, the About box and the setup dialog, with and without a window
# manager's frame, and at a scale of 3 where even a larger screen is small.
. "$(dirname "$0")/lib.sh"

install_program "$1" "$2"

# frame_at_origin TITLE: waits until the frame around the window with that
# title stands at 0,0, and prints its id.
frame_at_origin() {
    local window frame left top
    window=$(wait_window "$1")
    frame=$(frame_of "$window")
    for _ in $(seq 50); do
        read -r left top _ _ <<<"$(geometry_of "$frame")"
        [ "$left" = 0 ] && [ "$top" = 0 ] && break
        sleep 0.1
    done
    [ "$left" = 0 ] && [ "$top" = 0 ] || fail "\"$1\" has its frame at $left,$top, not on the screen at 0,0"
    echo "$window"
}

check_screen() {
    local main box
    start_program
    main=$(frame_at_origin Tellomir)
    # The focus starts on OK: two Shift+Tabs reach Setup..., and from there
    # three Tabs About...; one Shift+Tab goes back to OK.
    press "$main" shift+Tab
    press "$main" shift+Tab
    press "$main" space
    box=$(frame_at_origin "Quotes Setup")
    press "$box" Escape
    wait_hidden "Quotes Setup"
    press "$main" Tab
    press "$main" Tab
    press "$main" Tab
    press "$main" space
    box=$(frame_at_origin "About Tellomir")
    press "$box" Return
    wait_hidden "About Tellomir"
    press "$main" shift+Tab
    press "$main" Return
    wait_exit 10
    [ "$exit_status" = 0 ] || fail "exit status $exit_status after Enter"
}

start_x 320x200
check_screen
start_wm
check_screen
kill "$wm_pid" "$xvfb_pid" 2>/dev/null || true
wait 2>/dev/null || true
wm_pid= xvfb_pid=

start_x 640x480
export QT_SCALE_FACTOR=3
check_screen
echo "PASS: on 320x200, with and without frames, and at scale 3 on 640x480, every window's frame starts at 0,0"
