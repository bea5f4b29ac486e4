#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The start-up benchmark: installs the build into a temporary prefix, starts
# Xvfb, and times the installed program, started through its link in bin/,
# against the minimal Qt window program.
# Usage: bench/startup.sh [BUILD [benchmark options]]   (BUILD: build)
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tests/e2e/lib.sh"
build=$(cd "${1:-$root/build}" && pwd)
shift || true

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" || fail "cmake --install failed"
mkdir -p "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
start_x 1024x768
"$build/bench_startup" "$work/prefix/bin/tellomir" "$build/minimal_window" "$@"
