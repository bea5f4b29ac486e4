#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `cmake --install` into a temporary prefix lays the program out as a desktop
# expects it, and the installed program starts from its link in bin/.
# Usage: install.sh BUILD SOURCE
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/installed.sh"
build=$1
source=$2

command -v appstreamcli >/dev/null && command -v desktop-file-validate >/dev/null && command -v man >/dev/null \
    && command -v systemd-analyze >/dev/null \
    || "$source/scripts/install-deps.sh" --test

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 \
    || fail "cmake --install failed: $(cat "$work/install.log")"
check_installed_tree "$work/prefix" "$source"
check_units "$work/prefix/lib/systemd/user" "$work/prefix/bin/tellomir" "$work/prefix/share/man"
run_command_line "$work/prefix/bin/tellomir"
run_installed "$work/prefix/bin/tellomir"
echo "PASS: installed tree in place and valid, manual page, tellomir-signature and systemd user units included;" \
    "without a display the installed program printed a quotation and a signature and signed a file; with one it" \
    "started and ended with status 0"
