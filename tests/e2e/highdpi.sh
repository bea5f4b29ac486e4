#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# On a screen scaled by 2 (QT_SCALE_FACTOR=2) the main window is twice its
# size in both directions, and Image1 shows the icon's own 64-pixel drawing,
# pixel for pixel, not the 32-pixel one blown up.
# Usage: highdpi.sh PROGRAM QUOTES ICON32 ICON64 (the icon drawings as PNG)
. "$(dirname "$0")/lib.sh"
command -v import >/dev/null || fail "ImageMagick is not installed"

install_program "$1" "$2"
export QT_SCALE_FACTOR=2
start_x 2048x1536
start_program
window=$(wait_window Tellomir)
wait_painted "$window"
import -window "$window" "$work/window.png"
size=$(identify -format '%wx%h' "$work/window.png")
[ "$size" = 996x618 ] || fail "the window's picture is $size, not twice 498x309"

# Image1 stands at 24, 8 logical pixels. The icon is either fully opaque or
# fully transparent at each pixel, so drawn over the picture it must leave
# the picture unchanged.
convert "$work/window.png" -crop 64x64+48+16 +repage "$work/image1.png"
differing() {
    convert "$work/image1.png" "$1" -composite "$work/expected.png"
    compare -metric AE "$work/image1.png" "$work/expected.png" null: 2>&1 || true
}
sharp=$(differing "$4")
[ "$sharp" = 0 ] || fail "Image1 differs from the 64-pixel icon in $sharp pixels"
convert "$3" -filter point -resize 200% "$work/doubled.png"
doubled=$(differing "$work/doubled.png")
[ "$doubled" != 0 ] || fail "the check cannot tell the 64-pixel icon from the 32-pixel one doubled"

press "$window" Return
wait_exit 10
[ "$exit_status" = 0 ] || fail "exit status $exit_status after Enter"
echo "PASS: at scale 2 the window is $size and Image1 is the 64-pixel icon ($doubled pixels from the doubled 32-pixel one)"
