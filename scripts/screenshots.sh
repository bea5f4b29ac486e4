#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the README's screenshots of the real program under Xvfb, with a small
# window manager so that title bars show. Each picture holds one window with
# its frame; it is checked to have the size of that frame, and the window to
# have its designed client size times the scale.
#
# Usage: screenshots.sh [--scale N] [--program PATH] [OUTDIR]
#   PATH defaults to build/tellomir, OUTDIR to docs/screenshots. --scale N
#   has Qt scale every window by N (QT_SCALE_FACTOR), as on a high-dpi
#   screen; every client size must then grow by N in both directions.
#
# A window that a button of the main window opens is one more shoot line at
# the end, with the keys that reach the button from OK in the tab order.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tests/e2e/lib.sh"

scale=1
program=$root/build/tellomir
out=$root/docs/screenshots
while [ $# -gt 0 ]; do
    case $1 in
        --scale) scale=$2; shift 2 ;;
        --program) program=$2; shift 2 ;;
        *) out=$1; shift ;;
    esac
done
command -v import >/dev/null || fail "ImageMagick's import is not installed"

# One quotation only, so that every run takes the same pictures.
awk 'BEGIN { RS = "\r\n \r\n" } NR == 3 { printf "%s\r\n", $0 }' "$root/data/quotes.txt" >"$work/quotes.txt"
install_program "$program" "$work/quotes.txt"
export QT_SCALE_FACTOR=$scale
screen_width=$(( 1024 * scale ))
screen_height=$(( 768 * scale ))
start_x "${screen_width}x${screen_height}"
start_wm
mkdir -p "$out"

# settled ID: waits until the window stands still (the program may move it
# once its frame is known), then prints its geometry.
settled() {
    local before now
    before=$(geometry_of "$1")
    for _ in $(seq 50); do
        sleep 0.2
        now=$(geometry_of "$1")
        [ "$now" = "$before" ] && { echo "$now"; return; }
        before=$now
    done
    fail "window $1 keeps moving"
}

# shoot NAME TITLE WIDTH HEIGHT [KEY...]: starts the program, presses the
# keys in its main window to open the window titled TITLE, and writes that
# window's picture to OUTDIR/NAME.png. WIDTH and HEIGHT are the window's
# client size in logical pixels.
shoot() {
    local name=$1 title=$2 width=$(( $3 * scale )) height=$(( $4 * scale ))
    shift 4
    start_program
    local main window frame
    main=$(wait_window Tellomir)
    window=$main
    if [ $# -gt 0 ]; then
        xdotool windowfocus --sync "$main"
        xdotool key --clearmodifiers "$@"
        window=$(wait_window "$title")
    fi
    frame=$(frame_of "$window")
    [ "$frame" != "$window" ] || fail "the window manager put no frame around \"$title\""

    local client_width client_height left top frame_width frame_height
    read -r _ _ client_width client_height <<<"$(geometry_of "$window")"
    [ "$client_width" = "$width" ] && [ "$client_height" = "$height" ] \
        || fail "\"$title\" has a client area of ${client_width}x${client_height}, not ${width}x${height}"
    read -r left top frame_width frame_height <<<"$(settled "$frame")"
    [ "$frame_height" -gt "$client_height" ] || fail "\"$title\" has no title bar"
    [ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ $(( left + frame_width )) -le "$screen_width" ] \
        && [ $(( top + frame_height )) -le "$screen_height" ] || fail "\"$title\" is not wholly on the screen"
    wait_painted "$frame"

    import -window root -crop "${frame_width}x${frame_height}+${left}+${top}" +repage -strip "$out/$name.png"
    local size
    size=$(identify -format '%wx%h' "$out/$name.png")
    [ "$size" = "${frame_width}x${frame_height}" ] \
        || fail "$name.png is $size, not the frame's ${frame_width}x${frame_height}"
    echo "$name.png: \"$title\", ${frame_width}x${frame_height} with its frame, client ${client_width}x${client_height}"

    kill "$program_pid"
    wait_exit 10
}

shoot main-window Tellomir 498 309
shoot about-box "About Tellomir" 340 277 Tab space
shoot setup-dialog "Quotes Setup" 443 434 Tab Tab Tab Tab space
