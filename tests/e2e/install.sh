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

# readme_gives LINE: the README gives LINE as written, as a line of a
# command block or in backticks, so that what runs here is what it says.
readme_gives() {
    grep -qxF -- "    $1" "$source/README.md" || grep -qF -- "\`$1\`" "$source/README.md" \
        || fail "the README does not give the command: $1"
}

# as_new_user HOME LINE: runs a line of the README as a new user with that
# home folder would, from a source tree whose build folder is "build", with
# none of the test's own XDG folders.
mkdir -p "$work/tree"
ln -s "$(cd "$build" && pwd)" "$work/tree/build"
as_new_user() {
    readme_gives "$2"
    (cd "$work/tree" && env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_CACHE_HOME \
        -u DISPLAY -u WAYLAND_DISPLAY HOME="$1" bash -c "$2") >"$work/new-user.log" 2>&1 \
        || fail "as the README says, \"$2\" failed: $(cat "$work/new-user.log")"
}

# The README's install under ~/.local, its copy of the sample and a
# quotation added at the sample's end, in a fresh home.
home=$work/home
mkdir -p "$home"
as_new_user "$home" 'cmake --install build --prefix ~/.local      # or: sudo cmake --install build'
as_new_user "$home" 'mkdir -p ~/.local/share/Tellomir'
as_new_user "$home" 'cp ~/.local/lib/tellomir/quotes.txt ~/.local/share/Tellomir/'
own=$home/.local/share/Tellomir/quotes.txt
cmp -s "$own" "$source/data/quotes.txt" || fail "the README's cp line did not copy the sample"
as_new_user "$home" "printf ' \\r\\nMy own quotation,\\r\\non two lines.\\r\\n' >> ~/.local/share/Tellomir/quotes.txt"
# The added quotation is picked alone, never glued to the sample's last
# one: it follows the shortest quotations, so it may take a few hundred
# picks to come up.
seen=
for _ in $(seq 2000); do
    printed=$(env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" \
        "$home/.local/bin/tellomir" --print) || fail "--print with the user's own quote file ended with status $?"
    if grep -q 'My own quotation' <<<"$printed"; then
        [ "$printed" = $'My own quotation,\non two lines.' ] || fail "the added quotation is glued to another: $printed"
        seen=yes
        break
    fi
done
[ -n "$seen" ] || fail "the quotation added as the README says never came up in 2000 picks"

# The timer and its service lie where systemd's user manager looks, under
# the home folder, and it finds them by their names alone.
user_env=(env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" XDG_RUNTIME_DIR="$work/user-runtime")
mkdir -p -m 700 "$work/user-runtime"
units=$home/.local/share/systemd/user
check_units "$units" "$home/.local/bin/tellomir" "$home/.local/share/man"
"${user_env[@]}" systemd-analyze --user unit-paths | grep -qxF "$units" \
    || fail "systemd's user manager does not look in $units"
(cd "$work/tree" && "${user_env[@]}" MANPATH="$home/.local/share/man" \
    systemd-analyze --user verify tellomir-sign.timer) >"$work/verify.log" 2>&1 \
    || fail "systemd does not find tellomir-sign.timer by its name: $(cat "$work/verify.log")"
[ ! -e "$home/.local/lib/systemd" ] || fail "the units went to ~/.local/lib/systemd as well"
readme_gives 'systemctl --user enable --now tellomir-sign.timer'
# Another prefix under the home folder: systemd looks in ~/.config there.
other=$work/other-home
mkdir -p "$other"
(cd "$work/tree" && env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$other" \
    cmake --install build --prefix "$other/opt/tellomir") >"$work/install-other.log" 2>&1 \
    || fail "cmake --install to a prefix under the home folder failed: $(cat "$work/install-other.log")"
check_units "$other/.config/systemd/user" "$other/opt/tellomir/bin/tellomir" "$other/opt/tellomir/share/man"
# A prefix of its own outside the home folder (/opt/tellomir): the units stay
# with the rest of the install, and the install says how systemd finds them.
(cd "$work/tree" && env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$work/root-home" \
    cmake --install build --prefix "$work/opt/tellomir") >"$work/install-opt.log" 2>&1 \
    || fail "cmake --install to a prefix of its own failed: $(cat "$work/install-opt.log")"
units=$work/opt/tellomir/lib/systemd/user
check_units "$units" "$work/opt/tellomir/bin/tellomir" "$work/opt/tellomir/share/man"
grep -qF "systemctl --user link $units/tellomir-sign.service $units/tellomir-sign.timer" "$work/install-opt.log" \
    || fail "an install under $work/opt/tellomir does not say how systemd finds its units: $(cat "$work/install-opt.log")"
grep -q "systemctl --user link" "$work/install-other.log" \
    && fail "an install whose units systemd finds says how to link them"
# The Debian package's own files go in the package alone.
for prefix in "$home/.local" "$work/opt/tellomir"; do
    [ ! -e "$prefix/share/lintian" ] && [ ! -e "$prefix/share/doc/tellomir/changelog.Debian.gz" ] \
        || fail "the Debian package's lintian overrides or changelog went to $prefix"
done

# sudo cmake --install build: the configured prefix, /usr/local unless the
# build names another, with the units in its lib/systemd/user; staged here.
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
DESTDIR=$work/staged cmake --install "$build" >"$work/install-staged.log" 2>&1 \
    || fail "cmake --install into a staging folder failed: $(cat "$work/install-staged.log")"
if [ "$prefix" = /usr/local ]; then
    [ -f "$work/staged/usr/local/lib/tellomir/quotes.txt" ] || fail "sudo cmake --install puts no sample in /usr/local/lib/tellomir"
    readme_gives 'cp /usr/local/lib/tellomir/quotes.txt ~/.local/share/Tellomir/'
fi
[ -f "$work/staged$prefix/lib/systemd/user/tellomir-sign.timer" ] || fail "no units in $prefix/lib/systemd/user"

# Not installed: the sample beside build/tellomir.
fresh=$work/fresh-home
mkdir -p "$fresh"
as_new_user "$fresh" 'mkdir -p ~/.local/share/Tellomir'
as_new_user "$fresh" 'cp build/quotes.txt ~/.local/share/Tellomir/'
cmp -s "$fresh/.local/share/Tellomir/quotes.txt" "$source/data/quotes.txt" || fail "build/quotes.txt is not the sample"

# The signature-file recipe: the live file made first, as the README says,
# then the settings that Setup stores, and the timer's --sign signs it.
printf 'Jo Writer\njo@example.org\n' >"$fresh/.signature"
as_new_user "$fresh" 'cp ~/.signature ~/.signature-live'
mkdir -p "$fresh/.config/Tellomir"
printf '[Default]\nSigQuotes=1\nBase%%20File=~/.signature\nSig%%20File=~/.signature-live\n' \
    >"$fresh/.config/Tellomir/Tellomir.conf"
(cd "$work/tree" && env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u DISPLAY -u WAYLAND_DISPLAY HOME="$fresh" \
    build/tellomir --sign) >"$work/stdout" 2>"$work/stderr" || fail "--sign on the recipe's files ended with status $?"
[ "$(head -n 2 "$fresh/.signature-live")" = $'Jo Writer\njo@example.org' ] \
    && [ "$(wc -l <"$fresh/.signature-live")" -gt 3 ] || fail "the recipe's live file was not signed: $(cat "$fresh/.signature-live")"

run_installed "$work/prefix/bin/tellomir"
echo "PASS: installed tree in place and valid, manual page, tellomir-signature and systemd user units included;" \
    "the README's commands worked in fresh homes: the install under ~/.local with the units on systemd's user path," \
    "the copy of the sample, a quotation added to it and picked alone, and the signature-file recipe;" \
    "without a display the installed program printed a quotation and a signature and signed a file; with one it" \
    "started and ended with status 0"
