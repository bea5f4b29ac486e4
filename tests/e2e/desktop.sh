#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program as a new user and a dark desktop theme meet it, under
# Xvfb:
# 1. First run, no settings: Setup, then its OK unchanged. The stored font is
#    a family that fontconfig knows, and the quote box looks as it did.
# 2. A dark colour scheme from the qt6ct platform theme, with the white
#    swatch (15) stored: the quote text shows dark on the white box.
. "$(dirname "$0")/lib.sh"

install_program "$1" "$2"
printf 'A short quotation to read\r\n' >"$work/app/quotes.txt"
conf="$XDG_CONFIG_HOME/Tellomir/Tellomir.conf"
start_x 1024x768

# Places in logical pixels (15 twips each): a part of Text1 that holds the
# text, clear of its scroll bar; the quote box's left margin, where Picture2
# shows; a spot of the window's own background; the Setup... and OK buttons.
text_crop=300x60+34+42
margin_x=28 margin_y=190 window_x=4 window_y=300
setup_x=60 setup_y=284 ok_x=356 ok_y=284

# crop ID GEOMETRY FILE: part of a window's picture.
crop() {
    import -window "$1" -crop "$2" +repage -depth 8 "$3"
}

# 1. The font read back at the first showing is what OK stores.
start_program
window=$(wait_window Tellomir)
wait_painted "$window"
crop "$window" "$text_crop" "$work/before.png"
click "$window" "$setup_x" "$setup_y"
dialog=$(wait_window "Quotes Setup")
press "$dialog" Return
wait_hidden "Quotes Setup"
wait_painted "$window"
crop "$window" "$text_crop" "$work/after.png"
font=$(sed -n 's/^Font=//p' "$conf")
[ -n "$font" ] || fail "OK stored no font name: $(cat "$conf")"
fc-list : family | tr ',' '\n' | grep -qxF "$font" || fail "the stored font \"$font\" is no family that fc-list knows"
differing=$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1) || true
[ "$differing" = 0 ] || fail "the quote box changed its face after an unchanged OK ($differing pixels differ)"
click "$window" "$ok_x" "$ok_y"
wait_exit 10
[ "$exit_status" = 0 ] || fail "exit status $exit_status after OK"

# 2. Under a dark colour scheme.
scheme=/usr/share/qt6ct/colors/darker.conf
[ -f "$scheme" ] || fail "qt6ct's colour scheme $scheme is not installed"
mkdir -p "$XDG_CONFIG_HOME/qt6ct"
printf '[Appearance]\ncolor_scheme_path=%s\ncustom_palette=true\nstyle=Fusion\n' "$scheme" \
    >"$XDG_CONFIG_HOME/qt6ct/qt6ct.conf"
mkdir -p "$(dirname "$conf")"
printf '[Default]\nBackColour=15\n' >"$conf"
QT_QPA_PLATFORMTHEME=qt6ct start_program
window=$(wait_window Tellomir)
colour=$(wait_pixel "$window" "$margin_x" "$margin_y" "#FFFFFF")
[ "$colour" = "#FFFFFF" ] || fail "the quote box is $colour, not the stored white"
wait_painted "$window"
# The scheme is in force: the window's own background is dark.
background=$(import -window "$window" -crop "1x1+$window_x+$window_y" +repage -colorspace Gray -format '%[fx:mean]' info:)
awk -v b="$background" 'BEGIN { exit !(b < 0.3) }' || fail "the window's background is not dark ($background): no dark scheme"
crop "$window" "$text_crop" "$work/dark.png"
darkest=$(convert "$work/dark.png" -colorspace Gray -format '%[fx:minima]' info:)
awk -v d="$darkest" 'BEGIN { exit !(d < 0.25) }' || fail "no dark pixels of text on the white box (darkest $darkest)"
click "$window" "$ok_x" "$ok_y"
wait_exit 10
[ "$exit_status" = 0 ] || fail "exit status $exit_status after OK under the dark scheme"

echo "PASS: first run stores the drawn family \"$font\" and keeps the face; dark text on the white box under a dark scheme"
