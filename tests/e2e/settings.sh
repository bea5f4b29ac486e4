#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the built program under Xvfb with settings written before the start:
# the quote box takes the stored colour, the setup dialog's OK writes all
# settings, and unusable stored values neither stop the program nor
# get rewritten until an OK.
. "$(dirname "$0")/lib.sh"

install_program "$1" "$2"
printf 'A short quotation\r\n' >"$work/app/quotes.txt"
conf="$XDG_CONFIG_HOME/Tellomir/Tellomir.conf"
mkdir -p "$(dirname "$conf")"
start_x 1024x768

# Places in logical pixels (15 twips each): inside the quote box's left
# margin, where Picture2 shows, and low in Text1, below the text; the OK
# and Setup... buttons of the main window; the "Default:" swatch of the
# setup dialog.
margin_x=28 margin_y=190 box_x=250 box_y=250
ok_x=356 ok_y=284 setup_x=60 setup_y=284
default_x=108 default_y=260

# 1. A stored colour reaches the quote box; OK in the setup dialog writes
#    every key.
printf '[Default]\nBackColour=4\nSize=12.5\nBold=1\nSigQuotes=0\n' >"$conf"
start_program
window=$(wait_window Tellomir)
for place in "$margin_x $margin_y" "$box_x $box_y"; do
    colour=$(wait_pixel "$window" $place "#800000")
    [ "$colour" = "#800000" ] || fail "quote box at $place is $colour, not the stored colour 4 (#800000)"
done
click "$window" "$setup_x" "$setup_y"
dialog=$(wait_window "Quotes Setup")
press "$dialog" Return
wait_hidden "Quotes Setup"
for key in SigQuotes 'Base%20File' 'Sig%20File' BackColour Font Size Bold Italic; do
    grep -q "^$key=" "$conf" || fail "OK did not write $key: $(cat "$conf")"
done
grep -qx 'BackColour=4' "$conf" && grep -qx 'Size=12.5' "$conf" && grep -qx 'Bold=1' "$conf" \
    || fail "OK did not write back the loaded values: $(cat "$conf")"
click "$window" "$ok_x" "$ok_y"
wait_exit 10
[ "$exit_status" = 0 ] || fail "exit status $exit_status after OK"

# 2. Unusable values: the program starts with the defaults, names each one on
#    stderr, and leaves the file alone.
printf '[Default]\nSigQuotes=abc\nBackColour=17\nSize=big\nBold=x\nItalic=yes\n' >"$conf"
cp "$conf" "$work/stored.conf"
start_program
window=$(wait_window Tellomir)
for key in SigQuotes BackColour Size Bold Italic; do
    grep -q "^tellomir: Setting \"$key\"" "$work/stderr" || fail "no line on stderr names $key"
done
wait_painted "$window"
colour=$(pixel "$window" "$margin_x" "$margin_y")
click "$window" "$setup_x" "$setup_y"
dialog=$(wait_window "Quotes Setup")
left=$(window_field "$dialog" "Absolute upper-left X")
top=$(window_field "$dialog" "Absolute upper-left Y")
width=$(window_field "$dialog" Width)
height=$(window_field "$dialog" Height)
[ "$left,$top ${width}x$height" = "145,55 443x434" ] \
    || fail "setup dialog's client area at $left,$top ${width}x$height, not 145,55 443x434"
wait_painted "$dialog"
default=$(pixel "$dialog" "$default_x" "$default_y")
[ -n "$default" ] && [ "$colour" = "$default" ] \
    || fail "quote box is $colour, not the default swatch's colour $default"
press "$dialog" Escape
wait_hidden "Quotes Setup"
click "$window" "$ok_x" "$ok_y"
wait_exit 10
[ "$exit_status" = 0 ] || fail "exit status $exit_status after OK with unusable settings"
cmp -s "$conf" "$work/stored.conf" || fail "the settings file changed without an OK: $(cat "$conf")"

echo "PASS: stored colour in the quote box, every key written at OK; unusable values reported and kept"
