#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A larger desktop font, as qt6ct sets it for the desktop, enlarges the
# windows as a higher dpi would. At 12 points, the usual size, the main
# window is as designed; at 18 points the three windows are half as large
# again, their client areas and the heading's letters alike.
# Usage: desktop-font.sh PROGRAM QUOTES
. "$(dirname "$0")/lib.sh"
command -v convert >/dev/null || fail "ImageMagick is not installed"
compgen -G "/usr/lib/*/qt6/plugins/platformthemes/libqt6ct.so" >/dev/null \
    || fail "the qt6ct platform theme is not installed (Debian: qt6ct)"

install_program "$1" "$2"
start_x 1280x1024
mkdir -p "$XDG_CONFIG_HOME/qt6ct"
export QT_QPA_PLATFORMTHEME=qt6ct

# run POINTS: starts the program with that general font; sets window.
run() {
    printf '[Appearance]\nstyle=Fusion\n[Fonts]\ngeneral="DejaVu Sans,%s,-1,5,50,0,0,0,0,0"\n' "$1" \
        >"$XDG_CONFIG_HOME/qt6ct/qt6ct.conf"
    start_program
    window=$(wait_window Tellomir)
    wait_painted "$window"
}

# client_size ID: "WIDTHxHEIGHT".
client_size() {
    read -r _ _ width height <<<"$(geometry_of "$1")"
    echo "${width}x${height}"
}

# heading_height X Y W H: the height of the letters in that part of the
# window, where the heading "Tellomir:" stands.
heading_height() {
    import -window "$window" "$work/heading.png"
    convert "$work/heading.png" -crop "$3x$4+$1+$2" +repage -fuzz 30% -trim -format '%h' info:
}

# finish POINTS X Y: OK, at X, Y in the window, ends the program.
finish() {
    xdotool mousemove 0 0
    click "$window" "$2" "$3"
    wait_exit 10
    [ "$exit_status" = 0 ] || fail "exit status $exit_status after OK at $1 points"
}

run 12
size=$(client_size "$window")
[ "$size" = 498x309 ] || fail "at 12 points the main window is $size, not the designed 498x309"
usual=$(heading_height 56 8 200 30)
finish 12 356 284

run 18
size=$(client_size "$window")
[ "$size" = 747x464 ] || fail "at 18 points the main window is $size, not 747x464"
large=$(heading_height 84 12 300 45)
[ $(( large * 10 )) -ge $(( usual * 14 )) ] \
    || fail "at 18 points the heading's letters are $large pixels high, at 12 points $usual"
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers Tab space
about=$(wait_window "About Tellomir")
size=$(client_size "$about")
[ "$size" = 510x416 ] || fail "at 18 points the About box is $size, not 510x416"
press "$about" Return
wait_hidden "About Tellomir"
xdotool windowfocus --sync "$window"
# About..., pressed, keeps the focus; Setup... is three on.
xdotool key --clearmodifiers Tab Tab Tab space
dialog=$(wait_window "Quotes Setup")
size=$(client_size "$dialog")
[ "$size" = 665x651 ] || fail "at 18 points the setup dialog is $size, not 665x651"
press "$dialog" Escape
wait_hidden "Quotes Setup"
finish 18 534 426
echo "PASS: at 18 points the windows are half as large again, the heading $large pixels high for $usual"
