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

# check_hardened ELF...: built as Debian hardens its programs: a position-
# independent program, a read-only relocation table bound at start, and the
# stack protector.
check_hardened() {
    local elf
    for elf in "$@"; do
        # Read whole first: grep -q would end the pipe before readelf does.
        grep -qE '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).* NOW' <<<"$(readelf -d "$elf")" || fail "$elf is not bound at start"
        grep -q GNU_RELRO <<<"$(readelf -lW "$elf")" || fail "$elf has no read-only relocations"
        grep -q 'Type: *DYN' <<<"$(readelf -hW "$elf")" || fail "$elf is not position-independent"
        grep -q ' __stack_chk_fail@' <<<"$(readelf --dyn-syms -W "$elf")" || fail "$elf has no stack protector"
    done
}

# check_readme_build SOURCE: configured as the README says, without a build
# type, the build is optimised with -O2 and takes every hardening flag that
# dpkg-buildflags gives, in every compile and in the program's link.
check_readme_build() {
    local tree=$work/readme-build
    cmake -S "$1" -B "$tree" -DTELLOMIR_PACKAGE_MAINTAINER="Jo Writer <jo@example.org>" \
        -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >"$work/readme-build.log" 2>&1 \
        || fail "configuring as the README says failed: $(cat "$work/readme-build.log")"
    grep -qx 'CMAKE_BUILD_TYPE:STRING=RelWithDebInfo' "$tree/CMakeCache.txt" \
        || fail "configured as the README says, the build type is $(grep '^CMAKE_BUILD_TYPE:' "$tree/CMakeCache.txt")"
    local wanted flag
    wanted="-O2 $(cd "$1" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS) $(cd "$1" &&
        DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS | sed 's/-g //; s/-O2 //')"
    python3 - "$tree/compile_commands.json" $wanted <<'PYTHON' || fail "not every compile has the hardening flags"
import json, shlex, sys
commands = json.load(open(sys.argv[1]))
wanted = sys.argv[2:]
ok = bool(commands)
for entry in commands:
    missing = [flag for flag in wanted if flag not in shlex.split(entry["command"])]
    if missing:
        print(entry["file"], "lacks", " ".join(missing)); ok = False
sys.exit(0 if ok else 1)
PYTHON
    for flag in $(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS); do
        grep -qF -- " $flag " "$tree/cli/CMakeFiles/tellomir.dir/link.txt" || fail "the program's link lacks $flag"
    done
}

# check_reproducible SOURCE: two builds of the README's recipe from clean
# trees, the second after the first has ended, give the same .deb byte for
# byte: its files and archives carry the release's date, not the time of
# the build. Both trees lie at one path, as a builder's "build" does; the
# tests and benchmarks, which the package does not hold, are not built.
check_reproducible() {
    local tree=$work/reproducible round jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
    [ "$jobs" -le 6 ] || jobs=6
    for round in first second; do
        rm -rf "$tree"
        { cmake -S "$1" -B "$tree" -DTELLOMIR_PACKAGE_MAINTAINER="Jo Writer <jo@example.org>" -DBUILD_TESTING=OFF \
            -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON && cmake --build "$tree" -j "$jobs" \
            && (cd "$tree" && env -u SOURCE_DATE_EPOCH cpack -G DEB); } >"$work/reproducible.log" 2>&1 \
            || fail "the $round build of the README's recipe failed: $(tail -n 20 "$work/reproducible.log")"
        mv "$tree"/tellomir_*.deb "$work/$round.deb" || fail "the $round build made no package"
    done
    if ! cmp -s "$work/first.deb" "$work/second.deb"; then
        local part
        for part in ctrl-tarfile fsys-tarfile; do
            diff <(dpkg-deb --$part "$work/first.deb" | tar -tv --full-time) \
                <(dpkg-deb --$part "$work/second.deb" | tar -tv --full-time) >&2 || true
        done
        diff <(dpkg-deb --fsys-tarfile "$work/first.deb" | tar -xO ./usr/lib/tellomir/tellomir | md5sum) \
            <(dpkg-deb --fsys-tarfile "$work/second.deb" | tar -xO ./usr/lib/tellomir/tellomir | md5sum) >&2 || true
        fail "two builds of the README's recipe gave different packages: $(cmp "$work/first.deb" "$work/second.deb")"
    fi
    # Unless the builder sets one, the date is the release's, noon UTC.
    local released
    released=$(sed -n 's/.*<release version="1.51" date="\([0-9-]*\)".*/\1/p' "$1/data/org.tellomir.Tellomir.metainfo.xml")
    [ "$(dpkg-deb --fsys-tarfile "$work/first.deb" | tar -tv --full-time ./usr/bin/tellomir | awk '{ print $4, $5 }')" \
        = "$released 12:00:00" ] || fail "the package's files do not carry the release's date $released"
}

# A build with the sanitizers, or an unoptimised one, goes without the
# distribution's hardening (Hardening.cmake): its package is checked for all
# else, and the hardening is checked on the build the README gives.
hardened=yes
if grep -qx 'TELLOMIR_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" || grep -qx 'TELLOMIR_HARDENING:BOOL=OFF' "$build/CMakeCache.txt" \
    || grep -qx 'CMAKE_BUILD_TYPE:STRING=Debug' "$build/CMakeCache.txt"; then
    hardened=no
fi

for tool in dpkg-shlibdeps appstreamcli appstream-util desktop-file-validate lintian rsvg-convert python3 \
    systemd-analyze pkg-config; do
    command -v "$tool" >/dev/null || { "$source/scripts/install-deps.sh" --test; break; }
done
pkg-config --exists bash-completion 2>/dev/null || "$source/scripts/install-deps.sh" --test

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
# A collection for the names of fortune's, such as riddles.
[ "$(field Suggests)" = "fortunes-min | fortune-cookie-db" ] || fail "Suggests is not a fortune collection: $(field Suggests)"
# The description: no list separator left by CMake, no line over 80 columns.
description=$(sed -n '/^ Description:/,/^ [A-Z][A-Za-z-]*:/p' <<<"$info" | sed '$d')
grep -q ';' <<<"$description" && fail "the description holds a \";\": $description"
awk 'length($0) > 81 { exit 1 }' <<<"$description" || fail "a description line is over 80 characters"
[ "$(wc -l <<<"$description")" -ge 3 ] || fail "the description has no long text: $description"
# Most who install it want it for their mail: the long text says how.
grep -q -- '--signature' <<<"$description" && grep -q -- '--sign ' <<<"$description" \
    || fail "the description does not speak of --signature and --sign: $description"
depends=$(field Depends)
depended=$(tr ',' '\n' <<<"$depends" | awk '{ print $1 }')
for needed in libqt6core6 libqt6gui6 libqt6widgets6 libuchardet0 libc6 libstdc++6; do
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
    ./usr/share/doc/tellomir/copyright ./usr/share/doc/tellomir/changelog.Debian.gz ./usr/share/doc/tellomir/README.md.gz \
    ./usr/share/man/man1/tellomir.1.gz \
    ./usr/lib/systemd/user/tellomir-sign.service ./usr/lib/systemd/user/tellomir-sign.timer \
    ./usr/share/zsh/vendor-completions/_tellomir; do
    grep -q " $path\$" <<<"$contents" || fail "the package lacks $path"
done
for name in tellomir tellomir-signature; do
    grep -q " ./usr/bin/$name -> ../lib/tellomir/tellomir\$" <<<"$contents" \
        || fail "the package lacks the link ./usr/bin/$name"
done
# Shell completion where Debian's bash-completion loads it by the command's
# name, for both names.
completions=$(pkg-config --variable=completionsdir bash-completion)
grep -q " \.$completions/tellomir\$" <<<"$contents" || fail "the package has no bash completion in $completions"
grep -q " \.$completions/tellomir-signature -> tellomir\$" <<<"$contents" \
    || fail "the package has no bash completion for tellomir-signature"
# The timer stays off until the user enables it: the package enables no
# unit, and has no maintainer scripts that could.
! grep -q '\.wants/' <<<"$contents" || fail "the package enables a unit: $(grep '\.wants/' <<<"$contents")"
scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E 'inst$|rm$' || true)
[ -z "$scripts" ] || fail "the package has maintainer scripts: $scripts"
outside=$(awk '{ print $6 }' <<<"$contents" | grep -v -e '^\./$' -e '^\./usr/' || true)
[ -z "$outside" ] || fail "the package installs outside /usr: $outside"

# lintian, with its informational and pedantic hints, which may stay; an
# error, a warning or any hint about hardening fails.
lintian --display-info --pedantic --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1
sed -i '/running with root privileges is not recommended/d' "$work/lintian.log"
[ "$hardened" = yes ] || sed -i '/hardening-/d' "$work/lintian.log"
if grep -qE '^[EW]: |hardening' "$work/lintian.log"; then
    sed 's/^/lintian: /' "$work/lintian.log" >&2
    fail "lintian reports errors, warnings or missing hardening"
fi
# The package's lintian overrides say why, and override nothing else.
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
[ "$hardened" = no ] || check_hardened "$work/root/usr/lib/tellomir/tellomir" "$work/root/usr/lib/tellomir/window/tellomir-window.so" \
    "$work/root/usr/lib/tellomir/notify/tellomir-notify.so"
# The service names the program where the package puts it; checked here
# against the unpacked program in its place.
grep -qx 'ExecStart=/usr/bin/tellomir --sign --notify-failure' "$work/root/usr/lib/systemd/user/tellomir-sign.service" \
    || fail "the service does not run /usr/bin/tellomir --sign --notify-failure"
mkdir -p "$work/units"
sed "s|^ExecStart=/usr/bin/tellomir |ExecStart=$work/root/usr/bin/tellomir |" \
    "$work/root/usr/lib/systemd/user/tellomir-sign.service" >"$work/units/tellomir-sign.service"
cp "$work/root/usr/lib/systemd/user/tellomir-sign.timer" "$work/units/"
check_units "$work/units" "$work/root/usr/bin/tellomir" "$work/root/usr/share/man"
run_command_line "$work/root/usr/bin/tellomir"
check_readme_build "$source"
check_reproducible "$source"
run_installed "$work/root/usr/bin/tellomir"
hints=$(grep -cE '^[IP]: ' "$work/lintian.log" || true)
echo "PASS: $(basename "$deb") depends on $depends, recommends qt6-wayland; lintian: no error, warning or hardening" \
    "hint ($hints hints); hardened, with systemd user units that systemd-analyze passes; built as the README says," \
    "a release build with the distribution's hardening, and twice from clean trees the same package byte for byte;" \
    "unpacked, it started and ended with status 0"
grep -E '^[IPW]: ' "$work/lintian.log" | sed 's/^/  lintian /' || true
