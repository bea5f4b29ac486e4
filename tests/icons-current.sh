#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The committed icon files are exactly what tools/make_icon.py draws: the
# PNGs, the SVG and the pixels built into the program all come from its one
# description, and none has been edited by hand or left behind a change.
# Usage: icons-current.sh SOURCE
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$source/tools/make_icon.py" "$work/icons" "$work/ProgramIconPixels.h" >/dev/null
stale=()
for drawn in "$work"/icons/*; do
    cmp -s "$drawn" "$source/data/icons/$(basename "$drawn")" || stale+=("data/icons/$(basename "$drawn")")
done
for committed in "$source"/data/icons/*; do
    [ -e "$work/icons/$(basename "$committed")" ] || stale+=("data/icons/$(basename "$committed") (not drawn by the script)")
done
cmp -s "$work/ProgramIconPixels.h" "$source/app/ProgramIconPixels.h" || stale+=(app/ProgramIconPixels.h)
if [ ${#stale[@]} -gt 0 ]; then
    printf 'FAIL: not what tools/make_icon.py draws: %s\n' "${stale[@]}" >&2
    echo "Run: python3 tools/make_icon.py data/icons app/ProgramIconPixels.h" >&2
    exit 1
fi
echo "PASS: every icon file is what tools/make_icon.py draws"
