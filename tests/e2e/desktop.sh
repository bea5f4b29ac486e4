#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program as a new user and a dark desktop theme meet it, under
# Xvfb:
# 1. First run, no settings: Setup, then its OK unchanged. The stored font is
#    a family that fontconfig knows, and the quote box looks as it did.
# 2. A dark colour scheme from the qt6ct platform theme, with the white
#    swatch (15) stored: the quote text shows dark on the white box.
# 3. What a screen reader reads, through AT-SPI as Orca reads it: the main
#    window a window, its OK telling that Enter presses it, the combo boxes
#    named once, the preview saying its colour, no pictures or lines to
#    stop at, the About box's title once, the check boxes in their places
#    (screenreader.py).
# 4. The style sheet that qt6ct ships for Fusion: the quote box's margin, the
#    swatches and the preview keep their colours.
# 5. Under a German locale (LANG=de_DE.UTF-8) the windows come up in German,
#    from the catalogue beside the program.
. "$(dirname "$0")/lib.sh"
on_session_bus "$0" "$@"
here=$(dirname "$0")

install_program "$1" "$2"
printf 'A short quotation to read\r\n' >"$work/app/quotes.txt"
conf="$XDG_CONFIG_HOME/Tellomir/Tellomir.conf"
start_x 1024x768

# Places in logical pixels (15 twips each): a part of Text1 that holds the
# text, clear of its scroll bar; the quote box's left margin, where Picture2
# shows; a spot of the window's own background; the Setup..., About... and
# OK buttons.
text_crop=300x60+34+42
margin_x=28 margin_y=190 window_x=4 window_y=300
setup_x=60 setup_y=284 about_x=140 about_y=284 ok_x=356 ok_y=284

# click_ok ID: clicks the main window's OK. The pointer leaves first:
# xdotool waits in vain for it to move to where it already is.
click_ok() {
    xdotool mousemove 0 0
    click "$1" "$ok_x" "$ok_y"
}

# keys ID KEY...: presses the keys in turn in that window.
keys() {
    local id=$1
    shift
    xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id"
    xdotool key --clearmodifiers "$@"
}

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
click_ok "$window"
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
click_ok "$window"
wait_exit 10
[ "$exit_status" = 0 ] || fail "exit status $exit_status after OK under the dark scheme"

# 3. A screen reader's view, with maroon (4) stored.
printf '[Default]\nBackColour=4\n' >"$conf"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 start_program
window=$(wait_window Tellomir)
wait_painted "$window"
# The focus from OK to the quote box, where Enter still presses OK.
keys "$window" Tab Tab Tab
"$here/screenreader.py" main || fail "the main window misleads a screen reader"
click "$window" "$about_x" "$about_y"
about=$(wait_window "About Tellomir")
"$here/screenreader.py" about || fail "the About box misleads a screen reader"
press "$about" Return
wait_hidden "About Tellomir"
# About..., clicked, has the focus; from the quote box, Setup... is next.
keys "$window" Tab Tab
keys "$window" Tab space
dialog=$(wait_window "Quotes Setup")
"$here/screenreader.py" setup Maroon || fail "the setup dialog misleads a screen reader"
press "$dialog" Escape
wait_hidden "Quotes Setup"
click_ok "$window"
wait_exit 10
[ "$exit_status" = 0 ] || fail "exit status $exit_status after OK with a screen reader's bus"

# 4. qt6ct's style sheet for Fusion, which it gives the application once the
#    windows are made.
sheet=/usr/share/qt6ct/qss/fusion-fixes.qss
[ -f "$sheet" ] || fail "qt6ct's style sheet $sheet is not installed"
printf '[Appearance]\nstyle=Fusion\n[Interface]\nstylesheets=%s\n' "$sheet" >"$XDG_CONFIG_HOME/qt6ct/qt6ct.conf"
QT_QPA_PLATFORMTHEME=qt6ct start_program
window=$(wait_window Tellomir)
wait_painted "$window"
colour=$(wait_pixel "$window" "$margin_x" "$margin_y" "#800000")
[ "$colour" = "#800000" ] || fail "under qt6ct's style sheet the quote box's margin is $colour, not the stored maroon"
keys "$window" Tab Tab Tab Tab space
dialog=$(wait_window "Quotes Setup")
wait_painted "$dialog"
# Swatches 0, 4, 9 and 15 and the preview, at their middles.
for spot in "48 296 #000000" "112 296 #800000" "64 312 #0000FF" "160 312 #FFFFFF" "268 284 #800000"; do
    read -r x y expected <<<"$spot"
    seen=$(pixel "$dialog" "$x" "$y")
    [ "$seen" = "$expected" ] || fail "under qt6ct's style sheet the setup dialog shows $seen at $x, $y, not $expected"
done
press "$dialog" Escape
wait_hidden "Quotes Setup"
click_ok "$window"
wait_exit 10
[ "$exit_status" = 0 ] || fail "exit status $exit_status after OK under qt6ct's style sheet"

# 5. German, from LANG alone.
rm -f "$XDG_CONFIG_HOME/qt6ct/qt6ct.conf"
mkdir -p "$work/app/translations"
cp "$(dirname "$1")/translations/tellomir_de.qm" "$work/app/translations/"
LC_ALL= LANG=de_DE.UTF-8 start_program
window=$(wait_window Tellomir)
wait_painted "$window"
click "$window" "$setup_x" "$setup_y"
dialog=$(wait_window "Zitate einrichten")
press "$dialog" Escape
wait_hidden "Zitate einrichten"
click "$window" "$about_x" "$about_y"
# (xdotool reads the title as bytes or as characters: Ü is two or one.)
about=$(wait_window ".*ber Tellomir")
press "$about" Return
wait_hidden ".*ber Tellomir"
click_ok "$window"
wait_exit 10
[ "$exit_status" = 0 ] || fail "exit status $exit_status after OK in German"

echo "PASS: first run stores the drawn family \"$font\" and keeps the face; dark text on the white box under a dark scheme;" \
    "a screen reader's names and roles; colours under qt6ct's style sheet; the windows in German"
