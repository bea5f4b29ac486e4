#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/start.sh on a fresh copy of the source tree, as the README's first
# line runs it: it builds the program and what the program loads, none of
# the tests and benchmarks, and shows the window.
# Usage: start.sh SOURCE
. "$(dirname "$0")/lib.sh"
source=$1

tree=$work/tree
mkdir -p "$tree"
if git -C "$source" rev-parse --git-dir >/dev/null 2>&1; then
    (cd "$source" && git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf -) | tar -C "$tree" -xf -
else
    (cd "$source" && tar --exclude='./build*' -cf - .) | tar -C "$tree" -xf -
fi
[ ! -e "$tree/build" ] || fail "the copy of the source tree holds a build folder"

start_x 1024x768
export CMAKE_BUILD_PARALLEL_LEVEL=4
start_program "$tree/scripts/start.sh"
window=$(timeout 280 xdotool search --sync --onlyvisible --name '^Tellomir$' 2>/dev/null | head -n 1) || true
[ -n "$window" ] || fail "scripts/start.sh showed no window: $(tail -n 20 "$work/stdout")"
press "$window" Return
wait_exit 10
[ "$exit_status" = 0 ] || fail "the program that scripts/start.sh started ended with status $exit_status"

built=$(find "$tree/build" -maxdepth 2 -type f -executable \( -name 'tst_*' -o -name '*bench*' -o -name '*fuzz*' \))
[ -z "$built" ] || fail "scripts/start.sh built tests or benchmarks: $built"
[ -f "$tree/build/translations/tellomir_de.qm" ] || fail "scripts/start.sh built no translations"
cmp -s "$tree/build/quotes.txt" "$source/data/quotes.txt" || fail "scripts/start.sh put no quotes.txt beside the program"
echo "PASS: scripts/start.sh on a fresh tree built the program, its window library and translations, no test or" \
    "benchmark, and showed the window"
