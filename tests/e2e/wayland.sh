#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program natively on Wayland, through Qt's Wayland platform plugin,
# under a headless Weston: its window comes up with its fixed size, its
# app id and the quotation, with nothing on stderr (no complaint about the
# centring, which a compositor does not allow); the Setup dialog and the
# About box open and close; OK ends it with status 0.
#
# Weston's headless back end has no input devices, and this Weston offers no
# protocol to fake keys or clicks. So the buttons are pressed through the
# accessibility bus, as a screen reader presses them (atspi.py); the keys
# themselves (Enter, Escape) are tested under X.
# Usage: wayland.sh PROGRAM QUOTES [SCREENSHOT]   (keeps the screen's picture)
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/weston.sh"
on_session_bus "$0" "$@"

install_program "$1" "$2"
# A quote box in light cyan, a colour that nothing else on the screen shows.
mkdir -p "$XDG_CONFIG_HOME/Tellomir"
printf '[Default]\nBackColour=11\n' >"$XDG_CONFIG_HOME/Tellomir/Tellomir.conf"
cyan='#00FFFF'
start_weston 1024 768
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 WAYLAND_DEBUG=client
# In a sanitizer build, full stacks, so that the leak suppressions can tell
# a leak of Qt's Wayland platform (whose allocations pass through libraries
# loaded and unloaded on the way) from one of the program's.
[ -n "${LSAN_OPTIONS:-}" ] && export LSAN_OPTIONS="$LSAN_OPTIONS:fast_unwind_on_malloc=0:print_suppressions=0"
start_program

atspi wait-window Tellomir || fail "the main window did not appear"
# What the program asked of the compositor, from its side of the protocol.
requests() { grep -E '^\[ *[0-9]+\.[0-9]+\] +-> ' "$work/stderr" || true; }
requests | grep -q 'xdg_toplevel@[0-9]*\.set_app_id("org\.tellomir\.Tellomir")' \
    || fail "the window has no app id org.tellomir.Tellomir"
requests | grep -q 'xdg_toplevel@[0-9]*\.set_title("Tellomir")' || fail "no window titled Tellomir"
# Fixed: as small as it is large, 7470 by 4635 twips, 15 twips a pixel.
requests | grep -q 'set_min_size(498, 309)' && requests | grep -q 'set_max_size(498, 309)' \
    || fail "the window is not fixed at 498 by 309: $(requests | grep -E 'set_(min|max)_size')"

# The quotation on screen: the quote box's colour over about its size, with
# text in it; and the same quotation as the quote file holds it.
quote=$(atspi text Tellomir Quote) || fail "cannot read the quote box"
[ -n "$(tr -d '\r\n ' <<<"$quote")" ] || fail "the quote box is empty"
first_line=$(tr -d '\r' <<<"$quote" | grep -m1 -v '^ *$')
tr -d '\r' <"$work/app/quotes.txt" | grep -qxF -- "$first_line" || fail "\"$first_line\" is not in the quote file"
for _ in $(seq 30); do
    screenshot "$work/screen.png"
    box=$(convert "$work/screen.png" -fill black +opaque "$cyan" -fill white -opaque "$cyan" \
        -format '%@ %[fx:int(mean*w*h+0.5)]' info: 2>/dev/null)
    [ "${box##* }" -gt 50000 ] && break
    sleep 0.2
done
# The box: Picture2 less its border, about 445 by 222 pixels; "W x H + X + Y".
read -r bbox cyan_pixels <<<"$box"
[ "$cyan_pixels" -gt 50000 ] || fail "the screenshot shows no quote box ($cyan_pixels light cyan pixels)"
size=${bbox%%+*}
[ "${size%x*}" -ge 430 ] && [ "${size%x*}" -le 450 ] && [ "${size#*x}" -ge 210 ] && [ "${size#*x}" -le 230 ] \
    || fail "the light cyan area is $size, not the quote box"
text_pixels=$(convert "$work/screen.png" -crop "$bbox" +repage -fill white -opaque "$cyan" -fuzz 40% \
    -fill black -opaque black -format '%[fx:int((1-mean)*w*h+0.5)]' info:)
[ "$text_pixels" -gt 200 ] || fail "the quote box shows no text ($text_pixels dark pixels)"
if [ -n "${3:-}" ]; then
    mkdir -p "$(dirname "$3")" && cp "$work/screen.png" "$3"
fi

# The Setup dialog and the About box open, each as a window of its own on
# the compositor, and close again.
atspi press Tellomir "Setup..." || fail "cannot press Setup..."
atspi wait-window "Quotes Setup" || fail "the Setup dialog did not open"
requests | grep -q 'set_title("Quotes Setup")' || fail "the Setup dialog made no Wayland window"
atspi press "Quotes Setup" Cancel || fail "cannot press Cancel"
atspi wait-gone "Quotes Setup" || fail "the Setup dialog did not close"

atspi press Tellomir "About..." || fail "cannot press About..."
atspi wait-window "About Tellomir" || fail "the About box did not open"
requests | grep -q 'set_title("About Tellomir")' || fail "the About box made no Wayland window"
atspi press "About Tellomir" Cool || fail "cannot press Cool"
atspi wait-gone "About Tellomir" || fail "the About box did not close"

atspi press Tellomir OK || fail "cannot press OK"
wait_exit 10
[ "$exit_status" = 0 ] || fail "OK ended the program with status $exit_status"

# Nothing but the protocol log on stderr: no warning about the window's
# place, nor anything else.
others=$(grep -vE '^\[ *[0-9]+\.[0-9]+\] ' "$work/stderr" || true)
[ -z "$others" ] || fail "the program wrote to stderr: $others"
echo "PASS: on Wayland the window came up fixed at 498 by 309 as org.tellomir.Tellomir with a quotation; Setup and About opened and closed; OK ended it with 0"
