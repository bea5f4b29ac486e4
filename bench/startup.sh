#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The start-up benchmark: installs the build into a temporary prefix, starts
# Xvfb, and times the installed program, started through its link in bin/,
# to its first paint against a bare Qt window and a Qt window with one label
# that shows the same quotation.
# Usage: bench/startup.sh [BUILD [benchmark options]]   (BUILD: build)
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tests/e2e/lib.sh"
build=$(cd "${1:-$root/build}" && pwd)
shift || true

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" || fail "cmake --install failed"
# One quotation of about 200 bytes, which both windows show.
quotation='Every program has two purposes: the one for which it was written, and
another for which it was not. The second is found by its users, usually on
the first day, and always before the manual is printed.
        -- Anonymous'
printf '%s\r\n' "${quotation//$'\n'/$'\r\n'}" >"$work/prefix/lib/tellomir/quotes.txt"
mkdir -p "$work/config" "$work/data" "$work/runtime"
chmod 700 "$work/runtime"
# No settings and no quote file of the user's own.
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
start_x 1024x768
"$build/bench_startup" "$work/prefix/bin/tellomir" "$build/minimal_window" "$build/label_window" "$quotation" "$@"
