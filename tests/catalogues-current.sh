#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The catalogues hold every text of the sources, translated: lupdate, run
# over the sources into a copy of each catalogue, finds no text that the
# catalogue lacks or leaves unfinished, and every tr() it meets has the
# context that the program looks the text up in.
# Usage: catalogues-current.sh LUPDATE SOURCE-LIST CATALOGUE...
set -euo pipefail
lupdate=$1 list=$2
# Project headers are included by their path from the source root.
root=$(cd "$(dirname "$0")/.." && pwd)
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for catalogue in "$@"; do
    copy="$work/$(basename "$catalogue")"
    cp "$catalogue" "$copy"
    "$lupdate" "@$list" -I "$root" -ts "$copy" -locations none -no-obsolete >"$work/log" 2>&1 || {
        cat "$work/log" >&2
        exit 1
    }
    if grep -E "cannot be called without context|lacks Q_OBJECT" "$work/log" >&2; then
        echo "FAIL: tr() calls above whose context lupdate cannot tell: give the file a struct with" \
            "Q_DECLARE_TR_FUNCTIONS(Context) and call its tr()" >&2
        status=1
    fi
    if grep -n -B2 'type="unfinished"' "$copy" >&2; then
        echo "FAIL: texts that $(basename "$catalogue") does not translate yet: run" \
            "\"cmake --build build --target update_translations\" and translate them" >&2
        status=1
    fi
done
[ "$status" = 0 ] && echo "PASS: $# catalogue(s) hold every text of the sources, translated"
exit "$status"
