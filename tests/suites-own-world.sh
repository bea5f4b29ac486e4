#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs each suite by itself, as a contributor would, with HOME at a home of
# a user's (settings, quote file, signature), no XDG variable, no platform
# named and a desktop's Qt settings, and checks that the suite passes,
# leaves that home byte for byte as it was and leaves nothing in the
# temporary folder.
# Usage: suites-own-world.sh SUITE...
set -euo pipefail

[ $# -gt 0 ] || { echo "usage: $0 SUITE..." >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Suites drop root to show what permissions do, in folders under here.
chmod 0755 "$work"

# A home as a user of the program has it, with signing on, so that a suite
# that reached it would rewrite these files.
make_home() {
    local home=$1
    mkdir -p "$home/.config/Tellomir" "$home/.local/share/Tellomir/quotes" "$home/mail" "$home/.cache" "$home/empty"
    printf '[Default]\nSigQuotes=1\nBase%%20File=~/mail/base.txt\nSig%%20File=~/mail/sig.txt\nBackColour=3\n' \
        >"$home/.config/Tellomir/Tellomir.conf"
    printf 'Mine\r\n \r\nAlso mine\r\n' >"$home/.local/share/Tellomir/quotes.txt"
    printf 'A fortune of mine\n%%\n' >"$home/.local/share/Tellomir/quotes/own"
    printf 'Jo\r\n' >"$home/mail/base.txt"
    printf 'Jo\r\n\r\nMine\r\n' >"$home/mail/sig.txt"
    printf 'Jo\n' >"$home/.signature"
    ln -s mail/sig.txt "$home/.sig"
    chmod 0600 "$home/.config/Tellomir/Tellomir.conf"
    # Times in the past, so that a file written again shows.
    find "$home" -exec touch -h -d '2001-02-03 04:05:06' {} +
}

# Every entry with its type, mode, size, time, link target and bytes.
state_of() {
    (
        cd "$1"
        find . -printf '%p %y %m %s %T@ %l\n' | LC_ALL=C sort
        find . -type f -exec sha256sum {} + | LC_ALL=C sort -k 2
    )
}

check_suite() {
    local suite=$1 name folder
    name=$(basename "$suite")
    folder="$work/$name"
    mkdir -p "$folder/tmp"
    make_home "$folder/home"
    state_of "$folder/home" >"$folder/before"
    local status=0
    (
        cd "$folder"
        env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_CACHE_HOME -u XDG_RUNTIME_DIR \
            -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$folder/home" TMPDIR="$folder/tmp" \
            QT_QPA_PLATFORMTHEME=qt6ct QT_STYLE_OVERRIDE=Windows QT_SCALE_FACTOR=2 QT_FONT_DPI=144 \
            "$suite" >"$folder/output" 2>&1
    ) || status=$?
    state_of "$folder/home" >"$folder/after"
    local failed=
    if [ "$status" != 0 ]; then
        echo "FAIL: $name run by itself ended with status $status:" >&2
        tail -n 30 "$folder/output" | sed 's/^/    /' >&2
        failed=1
    fi
    if ! cmp -s "$folder/before" "$folder/after"; then
        echo "FAIL: $name changed the home folder it was run with:" >&2
        diff "$folder/before" "$folder/after" | sed 's/^/    /' >&2 || true
        failed=1
    fi
    if [ -n "$(ls -A "$folder/tmp")" ]; then
        echo "FAIL: $name left files in its temporary folder:" >&2
        ls -lA "$folder/tmp" | sed 's/^/    /' >&2
        failed=1
    fi
    if [ -n "$failed" ]; then
        touch "$folder/failed"
    else
        echo "$name: passed, and left its home as it was"
    fi
}

# A few at a time: CTest runs other tests beside this one.
for suite in "$@"; do
    while [ "$(jobs -rp | wc -l)" -ge 4 ]; do wait -n || true; done
    check_suite "$suite" &
done
wait
failures=$(find "$work" -mindepth 2 -maxdepth 2 -name failed | wc -l)
[ "$failures" = 0 ] || { echo "$failures of $# suites did not keep to their own world" >&2; exit 1; }
