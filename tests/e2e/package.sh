#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `cpack -G DEB` builds a Debian package that holds the installed tree and
# depends on the Qt 6 run-time packages, that lintian passes without an error
# or a warning, and that carries its copyright file and changelog; unpacked
# into a temporary root, the program starts from there.
# Usage: package.sh BUILD SOURCE
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/installed.sh"
build=$1
source=$2

for tool in dpkg-shlibdeps appstreamcli appstream-util desktop-file-validate lintian rsvg-convert python3; do
    command -v "$tool" >/dev/null || { "$source/scripts/install-deps.sh" --test; break; }
done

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
[ "$(field Version)" = 1.51-1 ] || fail "version $(field Version)"
maintainer=$(field Maintainer)
[ "$maintainer" = "$(sed -n 's/^TELLOMIR_PACKAGE_MAINTAINER:STRING=//p' "$build/CMakeCache.txt")" ] \
    || fail "the maintainer $maintainer is not the build's TELLOMIR_PACKAGE_MAINTAINER"
tr ',' '\n' <<<"$(field Recommends)" | awk '{ print $1 }' | grep -qxF qt6-wayland \
    || fail "Recommends lacks qt6-wayland: $(field Recommends)"
# The description: no list separator left by CMake, no line over 80 columns.
description=$(sed -n '/^ Description:/,/^ [A-Z][A-Za-z-]*:/p' <<<"$info" | sed '$d')
grep -q ';' <<<"$description" && fail "the description holds a \";\": $description"
awk 'length($0) > 81 { exit 1 }' <<<"$description" || fail "a description line is over 80 characters"
[ "$(wc -l <<<"$description")" -ge 3 ] || fail "the description has no long text: $description"
depends=$(field Depends)
depended=$(tr ',' '\n' <<<"$depends" | awk '{ print $1 }')
for needed in libqt6core6 libqt6gui6 libqt6widgets6 libc6 libstdc++6; do
    grep -qxF "$needed" <<<"$depended" || fail "Depends lacks $needed: $depends"
done

contents=$(dpkg-deb -c "$deb")
for path in ./usr/lib/tellomir/tellomir ./usr/lib/tellomir/quotes.txt \
    ./usr/share/applications/org.tellomir.Tellomir.desktop \
    ./usr/share/metainfo/org.tellomir.Tellomir.metainfo.xml \
    ./usr/share/icons/hicolor/16x16/apps/org.tellomir.Tellomir.png \
    ./usr/share/icons/hicolor/22x22/apps/org.tellomir.Tellomir.png \
    ./usr/share/icons/hicolor/24x24/apps/org.tellomir.Tellomir.png \
    ./usr/share/icons/hicolor/32x32/apps/org.tellomir.Tellomir.png \
    ./usr/share/icons/hicolor/64x64/apps/org.tellomir.Tellomir.png \
    ./usr/share/icons/hicolor/scalable/apps/org.tellomir.Tellomir.svg \
    ./usr/share/doc/tellomir/copyright ./usr/share/doc/tellomir/changelog.Debian.gz \
    ./usr/share/man/man1/tellomir.1.gz; do
    grep -q " $path\$" <<<"$contents" || fail "the package lacks $path"
done
grep -q " ./usr/bin/tellomir -> ../lib/tellomir/tellomir\$" <<<"$contents" \
    || fail "the package lacks the link ./usr/bin/tellomir"
outside=$(awk '{ print $6 }' <<<"$contents" | grep -v -e '^\./$' -e '^\./usr/' || true)
[ -z "$outside" ] || fail "the package installs outside /usr: $outside"

# lintian, with its informational and pedantic hints, which may stay; an
# error or a warning fails.
lintian --display-info --pedantic --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1
sed -i '/running with root privileges is not recommended/d' "$work/lintian.log"
if grep -qE '^[EW]: ' "$work/lintian.log"; then
    sed 's/^/lintian: /' "$work/lintian.log" >&2
    fail "lintian reports errors or warnings"
fi
# The package's one lintian override says why, and overrides nothing else.
overrides=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/lintian/overrides/tellomir | grep -v -e '^#' -e '^$')
[ "$overrides" = "tellomir: initial-upload-closes-no-bugs [usr/share/doc/tellomir/changelog.Debian.gz:1]" ] \
    || fail "unexpected lintian overrides: $overrides"

dpkg -x "$deb" "$work/root"
doc=$work/root/usr/share/doc/tellomir
# Machine-readable: a header paragraph with the format's address, Files
# paragraphs with Copyright and License, and a text for every licence named.
python3 - "$doc/copyright" <<'PYTHON' || fail "the copyright file is not machine-readable"
import re, sys
paragraphs = [p for p in re.split(r"\n\s*\n", open(sys.argv[1], encoding="utf-8").read().strip()) if p]
def fields(p):
    out, name = {}, None
    for line in p.splitlines():
        if line[:1] in (" ", "\t") and name:
            out[name] += "\n" + line.strip()
        else:
            name, _, value = line.partition(":")
            out[name] = value.strip()
    return out
parsed = [fields(p) for p in paragraphs]
ok = parsed[0].get("Format") == "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
files = [p for p in parsed[1:] if "Files" in p]
ok &= bool(files) and files[0]["Files"] == "*"
ok &= all(p.get("Copyright") and p.get("License") for p in files)
texts = {p["License"].split("\n")[0]: p["License"] for p in parsed[1:] if "Files" not in p and "License" in p}
for p in files:
    name = p["License"].split("\n")[0]
    if "\n" not in p["License"] and "\n" not in texts.get(name, ""):
        print("no text for licence", name); ok = False
names = {p["License"].split("\n")[0] for p in files}
ok &= {"GPL-3.0-or-later", "CC0-1.0"} <= names
sys.exit(0 if ok else 1)
PYTHON
grep -q '/usr/share/common-licenses/GPL-3' "$doc/copyright" || fail "the copyright file does not point at GPL-3"
head -n 1 < <(gzip -dc "$doc/changelog.Debian.gz") | grep -qx 'tellomir (1.51-1) unstable; urgency=medium' \
    || fail "the changelog's first entry is not 1.51-1: $(gzip -dc "$doc/changelog.Debian.gz" | head -n 1)"
check_installed_tree "$work/root/usr" "$source"
run_installed "$work/root/usr/bin/tellomir"
hints=$(grep -cE '^[IP]: ' "$work/lintian.log" || true)
echo "PASS: $(basename "$deb") depends on $depends, recommends qt6-wayland; lintian: no error or warning ($hints hints); unpacked, it started and ended with status 0"
grep -E '^[IPW]: ' "$work/lintian.log" | sed 's/^/  lintian /' || true
