#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Compares the windows of two builds of the program pixel for pixel under
# Xvfb: the main window as it first shows, the setup dialog at its first
# opening and the About box: with nothing stored, with every setting stored
# away from its default, and with a font size that the quote box cannot
# draw with. The second program is the reference:
# the tests give it the program with its earlier start-up (the setup dialog
# made at start-up, the quote box font set one property at a time); by hand
# it can be any earlier build.
# Usage: same-windows.sh PROGRAM REFERENCE [KEEP]
#   KEEP: a folder that gets the pictures of a failed comparison.
. "$(dirname "$0")/lib.sh"
command -v compare >/dev/null || fail "ImageMagick's compare is not installed"
keep=${3:-}

quotes="$work/quotes.txt"
printf 'Every program has two purposes: the one for which it was written, and\r\nanother for which it was not.\r\n        -- Anonymous\r\n' >"$quotes"
for which in program reference; do
    mkdir -p "$work/$which"
    cp "$quotes" "$work/$which/quotes.txt"
done
# Each program with its window library, where it has one.
for pair in "program $1" "reference $2"; do
    read -r which path <<<"$pair"
    cp "$path" "$work/$which/tellomir"
    if [ -e "$(dirname "$path")/window/tellomir-window.so" ]; then
        mkdir -p "$work/$which/window"
        cp "$(dirname "$path")/window/tellomir-window.so" "$work/$which/window/"
    fi
done
# The signature files of the stored settings, so that the paths name files
# that exist; nothing here presses an OK that would use them.
for which in program reference; do
    printf 'Jo Writer\r\n' >"$work/$which/base.txt"
    printf 'Jo Writer\r\n' >"$work/$which/sig.txt"
done
mkdir -p "$work/config/Tellomir" "$work/data"
# No quote file of the user's own.
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
conf="$XDG_CONFIG_HOME/Tellomir/Tellomir.conf"
start_x 1024x768

# keys ID KEY...: presses the keys in turn in that window.
keys() {
    local id=$1
    shift
    xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id"
    xdotool key --clearmodifiers "$@"
}

# shoot WHICH CASE: pictures of the three windows of one program.
shoot() {
    local which=$1 case=$2 window dialog about
    start_program "$work/$which/tellomir"
    window=$(wait_window Tellomir)
    wait_painted "$window"
    import -window "$window" "$work/$case-main-$which.png"
    # From OK, the focus reaches Setup... in four steps of the tab order.
    keys "$window" Tab Tab Tab Tab Return
    dialog=$(wait_window "Quotes Setup")
    wait_painted "$dialog"
    import -window "$dialog" "$work/$case-setup-$which.png"
    press "$dialog" Escape
    wait_hidden "Quotes Setup"
    # Back from Setup... to About... in three steps.
    keys "$window" shift+Tab shift+Tab shift+Tab Return
    about=$(wait_window "About Tellomir")
    wait_painted "$about"
    import -window "$about" "$work/$case-about-$which.png"
    kill "$program_pid"
    wait "$program_pid" 2>/dev/null || true
    program_pid=
}

# same CASE: the two programs' pictures of each window are the same.
same() {
    local case=$1 name differing
    for name in main setup about; do
        differing=$(compare -metric AE "$work/$case-$name-program.png" "$work/$case-$name-reference.png" null: 2>&1) \
            || {
                [ -n "$keep" ] && mkdir -p "$keep" && cp "$work/$case-$name-"*.png "$keep/"
                fail "$case: the $name window differs from the reference in $differing pixels"
            }
    done
}

for case in defaults stored undrawable; do
    case $case in
        defaults) rm -f "$conf" ;;
        stored)
            printf '%s\n' '[Default]' 'SigQuotes=1' 'Base%20File=base.txt' 'Sig%20File=sig.txt' 'BackColour=4' \
                'Font=DejaVu Serif' 'Size=12.5' 'Bold=1' 'Italic=1' >"$conf" ;;
        undrawable) printf '%s\n' '[Default]' 'Size=0' 'Italic=1' >"$conf" ;;
    esac
    cp "$conf" "$work/before.conf" 2>/dev/null || rm -f "$work/before.conf"
    for which in program reference; do
        shoot "$which" "$case"
    done
    same "$case"
    # Only the setup dialog's OK writes the settings.
    if [ "$case" = defaults ]; then
        [ ! -e "$conf" ] || fail "the settings were written without an OK: $(cat "$conf")"
    else
        cmp -s "$conf" "$work/before.conf" || fail "the settings changed without an OK: $(cat "$conf")"
    fi
done

# The stored colour 4 shows in the quote box, so the pictures are of
# windows that took the settings.
colour=$(convert "$work/stored-main-program.png" -crop "1x1+250+250" -depth 8 txt:- \
    | sed -n 's/.* \(#[0-9A-Fa-f]\{6\}\).*/\1/p' | head -n 1)
[ "$colour" = "#800000" ] || fail "the quote box with stored colour 4 shows $colour"

echo "PASS: main window, setup dialog and About box pixel-identical to the reference, with and without stored settings"
