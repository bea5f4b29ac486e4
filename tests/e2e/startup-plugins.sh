#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program's start-up loads no image-format plugin: its icon is built from
# pixels compiled in, not read from a picture file through Qt's readers.
# Qt's plugin loader says what it loads (QT_DEBUG_PLUGINS) on stderr.
# Usage: startup-plugins.sh PROGRAM QUOTES
. "$(dirname "$0")/lib.sh"

install_program "$1" "$2"
start_x 1024x768
QT_DEBUG_PLUGINS=1 start_program
window=$(wait_window Tellomir)
press "$window" Return
wait_exit 10
[ "$exit_status" = 0 ] || fail "the program ended with status $exit_status"

# The loader did report: otherwise the check below would hold for nothing.
grep -q 'platforms/libqxcb\.so" loaded library' "$work/stderr" \
    || fail "QT_DEBUG_PLUGINS reported no platform plugin"
if grep -q '/imageformats/' "$work/stderr"; then
    grep '/imageformats/' "$work/stderr" | sed 's/^/  /' >&2
    fail "the start-up looked for image-format plugins"
fi
echo "PASS: the window opened and closed without any image-format plugin"
