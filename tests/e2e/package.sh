#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `cpack -G DEB` builds a Debian package that holds the installed tree and
# depends on the Qt 6 run-time packages; unpacked into a temporary root, the
# program starts from there.
# Usage: package.sh BUILD SOURCE
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/installed.sh"
build=$1
source=$2

command -v dpkg-shlibdeps >/dev/null && command -v appstreamcli >/dev/null \
    && command -v desktop-file-validate >/dev/null || "$source/scripts/install-deps.sh" --test

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 \
    || fail "cpack failed: $(cat "$work/cpack.log")"
debs=("$work"/package/*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb: ${debs[*]}"
deb=${debs[0]}

info=$(dpkg-deb -I "$deb")
field() { sed -n "s/^ $1: //p" <<<"$info"; }
[ "$(field Package)" = tellomir ] || fail "the package is named $(field Package)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture $(field Architecture)"
[ "$(field Section)" = utils ] || fail "section $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no maintainer"
depends=$(field Depends)
depended=$(tr ',' '\n' <<<"$depends" | awk '{ print $1 }')
for needed in libqt6core6 libqt6gui6 libqt6widgets6 libc6 libstdc++6; do
    grep -qxF "$needed" <<<"$depended" || fail "Depends lacks $needed: $depends"
done

contents=$(dpkg-deb -c "$deb")
for path in ./usr/lib/tellomir/tellomir ./usr/lib/tellomir/quotes.txt \
    ./usr/share/applications/org.tellomir.Tellomir.desktop \
    ./usr/share/metainfo/org.tellomir.Tellomir.metainfo.xml \
    ./usr/share/icons/hicolor/32x32/apps/org.tellomir.Tellomir.png \
    ./usr/share/icons/hicolor/64x64/apps/org.tellomir.Tellomir.png; do
    grep -q " $path\$" <<<"$contents" || fail "the package lacks $path"
done
grep -q " ./usr/bin/tellomir -> ../lib/tellomir/tellomir\$" <<<"$contents" \
    || fail "the package lacks the link ./usr/bin/tellomir"
outside=$(awk '{ print $6 }' <<<"$contents" | grep -v -e '^\./$' -e '^\./usr/' || true)
[ -z "$outside" ] || fail "the package installs outside /usr: $outside"

dpkg -x "$deb" "$work/root"
check_installed_tree "$work/root/usr" "$source"
run_installed "$work/root/usr/bin/tellomir"
echo "PASS: $(basename "$deb") depends on $depends; unpacked, it started and ended with status 0"
