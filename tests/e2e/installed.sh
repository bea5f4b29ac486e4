# SPDX-License-Identifier: GPL-3.0-or-later
# Checks of an installed tree, for the install and the package tests. Source
# it after lib.sh.

app_id=org.tellomir.Tellomir

# png_size FILE: "WIDTHxHEIGHT" from a PNG's header.
png_size() {
    local bytes
    bytes=($(od -An -v -tu1 -j16 -N8 "$1"))
    echo "$(( (bytes[0] << 24) + (bytes[1] << 16) + (bytes[2] << 8) + bytes[3] ))x$(( (bytes[4] << 24) + (bytes[5] << 16) + (bytes[6] << 8) + bytes[7] ))"
}

# The sizes drawn as bitmaps; every other size comes from the SVG.
icon_sizes="16 22 24 32 48 64 128 256"

# check_scalable_icon SVG PNG32: the scalable icon is an SVG that, drawn at
# 32 pixels, shows nearly the 32-pixel bitmap: both draw one description,
# and only the edges that the SVG smooths may differ.
check_scalable_icon() {
    local svg=$1 png=$2
    [ -f "$svg" ] || fail "no scalable icon $svg"
    [ "$(file -b --mime-type "$svg")" = image/svg+xml ] || fail "$svg is $(file -b "$svg")"
    rsvg-convert -w 32 -h 32 "$svg" -o "$work/scalable-32.png" || fail "rsvg-convert cannot draw $svg"
    local differ
    differ=$(compare -metric AE -fuzz 25% "$work/scalable-32.png" "$png" null: 2>&1) || true
    [[ "$differ" =~ ^[0-9]+$ ]] || fail "cannot compare $svg with $png: $differ"
    # 1024 pixels; the smoothed edges come to about 60.
    [ "$differ" -le 100 ] || fail "$svg drawn at 32 pixels differs from $png in $differ pixels"
}

# hicolor_lookup THEMEDIR: looks the program's icon up as a desktop does,
# through the directories and sizes that the system's hicolor index.theme
# declares: every bitmap size is found in a directory of exactly that size,
# the SVG in a scalable one, and no icon lies where the index never looks.
hicolor_lookup() {
    python3 - "$1" "$app_id" "$icon_sizes" /usr/share/icons/hicolor/index.theme <<'PYTHON'
import configparser, os, sys
themedir, app_id, sizes, index = sys.argv[1], sys.argv[2], sys.argv[3].split(), sys.argv[4]
theme = configparser.ConfigParser(interpolation=None, strict=False)
theme.optionxform = str
theme.read(index)
dirs = theme["Icon Theme"]["Directories"].split(",")
ok = True
def matches(section, size):
    # How a freedesktop icon theme lookup matches a directory to a size.
    kind, nominal = section.get("Type", "Threshold"), int(section["Size"])
    if kind == "Fixed":
        return size == nominal
    if kind == "Scalable":
        return int(section.get("MinSize", nominal)) <= size <= int(section.get("MaxSize", nominal))
    threshold = int(section.get("Threshold", 2))
    return nominal - threshold <= size <= nominal + threshold
def found(test, ext):
    return [d for d in dirs if d in theme and theme[d].get("Scale", "1") == "1" and test(theme[d])
            and os.path.isfile(os.path.join(themedir, d, app_id + ext))]
for size in sizes:
    # A bitmap drawn for this size, in a folder declared for exactly it.
    if not found(lambda s: int(s["Size"]) == int(size) and matches(s, int(size)), ".png"):
        print("index lookup finds no %s-pixel icon" % size); ok = False
for size in (8, 40, 96, 192):
    # Sizes without a bitmap of their own: the SVG serves them.
    if not found(lambda s: s.get("Type") == "Scalable" and matches(s, size), ".svg"):
        print("index lookup finds no scalable icon for %d pixels" % size); ok = False
for root, _, files in os.walk(themedir):
    for name in files:
        rel = os.path.relpath(root, themedir)
        if name.startswith(app_id) and rel not in dirs:
            print("%s/%s lies in a folder the index does not list" % (rel, name)); ok = False
sys.exit(0 if ok else 1)
PYTHON
}

# check_metainfo FILE: the AppStream description passes both validators'
# strict checks (appstreamcli: nothing above "pedantic") and holds what a
# software centre lists.
check_metainfo() {
    local metainfo=$1 report
    report=$(appstreamcli validate --pedantic --no-net --no-color "$metainfo" 2>&1) \
        || fail "appstreamcli rejects $metainfo: $report"
    if grep -E '^[EWI]: ' <<<"$report"; then
        fail "appstreamcli reports more than pedantic issues for $metainfo"
    fi
    appstream-util validate-relax --nonet "$metainfo" >"$work/appstream-util.log" 2>&1 \
        || fail "appstream-util rejects $metainfo: $(cat "$work/appstream-util.log")"
    python3 - "$metainfo" <<'PYTHON' || fail "$metainfo lacks what a software centre lists"
import re, sys, xml.etree.ElementTree as E
root = E.parse(sys.argv[1]).getroot()
def text(path):
    return [" ".join((e.text or "").split()) for e in root.findall(path)]
german = "[@{http://www.w3.org/XML/1998/namespace}lang='de']"
checks = {
    "metadata_license CC0-1.0": text("metadata_license") == ["CC0-1.0"],
    "project_license GPL-3.0-or-later": text("project_license") == ["GPL-3.0-or-later"],
    "a developer's name": any(text("developer_name")),
    "release 1.51 with its date": any(re.fullmatch(r"\d{4}-\d{2}-\d{2}", r.get("date", ""))
                                      for r in root.findall("releases/release[@version='1.51']")),
    "content_rating": root.find("content_rating") is not None,
    "a category": any(text("categories/category")),
    "the keywords": {"quotation", "signature", "e-mail", "fortune"} <= set(text("keywords/keyword")),
    "the binary": "tellomir" in text("provides/binary"),
    "a default screenshot": any(text("screenshots/screenshot[@type='default']/image")),
    "a German name and summary": len(text("name" + german)) == 1 and len(text("summary" + german)) == 1
                                 and all("E-Mail" in t or t == "Tellomir"
                                         for t in text("name" + german) + text("summary" + german)),
}
missing = [name for name, ok in checks.items() if not ok]
for name in missing:
    print("missing:", name)
sys.exit(1 if missing else 0)
PYTHON
}

# check_installed_tree PREFIX SOURCE: the program's own folder holds the
# program and the sample quotes.txt, bin/ a relative link to it, and the
# desktop finds a valid menu entry, icons and AppStream description.
check_installed_tree() {
    local prefix=$1 source=$2
    [ -x "$prefix/lib/tellomir/tellomir" ] && [ ! -L "$prefix/lib/tellomir/tellomir" ] \
        || fail "no program in $prefix/lib/tellomir"
    cmp -s "$prefix/lib/tellomir/quotes.txt" "$source/data/quotes.txt" \
        || fail "the sample quotes.txt is not beside the program"
    [ -L "$prefix/bin/tellomir" ] || fail "$prefix/bin/tellomir is not a symbolic link"
    [ "$(readlink "$prefix/bin/tellomir")" = ../lib/tellomir/tellomir ] \
        || fail "$prefix/bin/tellomir links to $(readlink "$prefix/bin/tellomir")"
    [ "$prefix/bin/tellomir" -ef "$prefix/lib/tellomir/tellomir" ] || fail "bin/tellomir does not reach the program"
    # The name that is "tellomir --signature", for Alpine.
    [ "$(readlink "$prefix/bin/tellomir-signature")" = ../lib/tellomir/tellomir ] \
        || fail "$prefix/bin/tellomir-signature is no link to the program"
    [ "$(readlink "$prefix/share/man/man1/tellomir-signature.1.gz")" = tellomir.1.gz ] \
        || fail "tellomir-signature has no manual page"
    [ -f "$prefix/lib/tellomir/window/tellomir-window.so" ] || fail "no window library in the program's folder"
    [ -f "$prefix/lib/tellomir/notify/tellomir-notify.so" ] || fail "no notification library in the program's folder"
    # The command line starts without the widget and platform libraries.
    local needed
    needed=$(readelf -d "$prefix/lib/tellomir/tellomir" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    grep -q '^libQt6Core\.so' <<<"$needed" || fail "the program does not link Qt Core: $needed"
    ! grep -q -e Gui -e Widgets <<<"$needed" || fail "the program links more of Qt than Core: $needed"

    # The README, which the About box points at.
    gzip -dc "$prefix/share/doc/tellomir/README.md.gz" 2>/dev/null | cmp -s - "$source/README.md" \
        || fail "no README in $prefix/share/doc/tellomir"

    local manual=$prefix/share/man/man1/tellomir.1.gz
    [ -f "$manual" ] || fail "no manual page $manual"
    gzip -t "$manual" || fail "$manual is not gzipped"
    local warnings
    warnings=$(man --warnings -l "$manual" 2>&1 >/dev/null) || fail "man cannot render $manual: $warnings"
    [ -z "$warnings" ] || fail "man warns about $manual: $warnings"
    man -l "$manual" 2>/dev/null | grep -q -- "--signature" || fail "the manual page does not show --signature"

    local desktop=$prefix/share/applications/$app_id.desktop
    [ -f "$desktop" ] || fail "no menu entry $desktop"
    desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
    grep -qx "Name=Tellomir" "$desktop" || fail "the menu entry is not named Tellomir"
    grep -qx "Comment\[de\]=.*E-Mail.*" "$desktop" && grep -qx "Name\[de\]=Tellomir" "$desktop" \
        || fail "the menu entry has no German name and summary"
    grep -qx "Icon=$app_id" "$desktop" || fail "the menu entry's icon is not $app_id"
    grep -qx "Exec=tellomir" "$desktop" || fail "the menu entry does not start tellomir"

    # The autostart entry, off until the user copies it to ~/.config/autostart.
    local autostart=$prefix/share/tellomir/autostart/tellomir-notify.desktop
    [ -f "$autostart" ] || fail "no autostart entry $autostart"
    desktop-file-validate "$autostart" || fail "desktop-file-validate rejects $autostart"
    # A package's entry names the program where the package puts it.
    grep -qxE "Exec=(/usr|$prefix)/bin/tellomir --notify" "$autostart" \
        || fail "the autostart entry does not run tellomir --notify: $(grep Exec "$autostart")"
    grep -qx "Icon=$app_id" "$autostart" || fail "the autostart entry's icon is not $app_id"

    local size
    for size in $icon_sizes; do
        local icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png
        [ -f "$icon" ] || fail "no ${size}-pixel icon $icon"
        [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "$icon is $(png_size "$icon")"
    done
    check_scalable_icon "$prefix/share/icons/hicolor/scalable/apps/$app_id.svg" \
        "$prefix/share/icons/hicolor/32x32/apps/$app_id.png"
    hicolor_lookup "$prefix/share/icons/hicolor" || fail "the hicolor theme's index does not find every icon"

    local metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
    [ -f "$metainfo" ] || fail "no AppStream description $metainfo"
    check_metainfo "$metainfo"
    grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" \
        || fail "the AppStream description does not launch the menu entry"
}

# check_units UNITDIR PROGRAM MANPATH: the systemd user units that sign from
# a timer pass systemd-analyze's checks, with the program and the manual page
# where they are installed; the service runs "PROGRAM --sign" once, telling
# a failure as a desktop notification too, and the
# timer starts it at log-in and every 15 minutes once it is enabled.
check_units() {
    local units=$1 program=$2 manpath=$3
    local service=$units/tellomir-sign.service timer=$units/tellomir-sign.timer
    [ -f "$service" ] && [ -f "$timer" ] || fail "no systemd user units in $units"
    grep -qx 'Type=oneshot' "$service" || fail "the service is not a oneshot"
    grep -qx "ExecStart=$program --sign --notify-failure" "$service" \
        || fail "the service does not run $program --sign --notify-failure: $(cat "$service")"
    # Only the timer starts it, and only the user's enabling starts the timer.
    ! grep -q '^\[Install\]' "$service" || fail "the service can be enabled on its own"
    grep -qx 'OnStartupSec=0' "$timer" && grep -qx 'OnCalendar=\*:0/15' "$timer" \
        && grep -qx 'WantedBy=timers.target' "$timer" || fail "the timer is not at log-in and every 15 minutes"
    mkdir -p -m 700 "$work/user-runtime"
    # As the user's service manager reads them; without a user session,
    # systemd-analyze needs a runtime folder.
    XDG_RUNTIME_DIR="$work/user-runtime" MANPATH="$manpath" \
        systemd-analyze --user verify "$service" "$timer" >"$work/verify.log" 2>&1 \
        || fail "systemd-analyze rejects the units: $(cat "$work/verify.log")"
    [ ! -s "$work/verify.log" ] || fail "systemd-analyze warns about the units: $(cat "$work/verify.log")"
}

# run_command_line PROGRAM: without any display, the installed program prints
# a quotation of the sample beside it, and signs a live file as the window's
# OK does, with the stored settings.
run_command_line() {
    local program=$1 folder=$work/command-line
    mkdir -p "$folder/config/Tellomir" "$folder/data" "$folder/mail"
    local quiet=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
        XDG_CONFIG_HOME="$folder/config" XDG_DATA_HOME="$folder/data" HOME="$folder")

    local printed
    printed=$("${quiet[@]}" "$program" --print 2>"$work/stderr") || fail "--print ended with status $?"
    [ ! -s "$work/stderr" ] || fail "--print wrote on stderr"
    [ -n "$printed" ] || fail "--print printed nothing"
    tr -d '\r' <"$(dirname "$(readlink -f "$program")")/quotes.txt" | grep -qxF -- "$(head -n 1 <<<"$printed")" \
        || fail "--print printed no quotation of the sample: $printed"

    printf 'Jo Writer\r\n' >"$folder/mail/base.txt"
    printf 'old\r\n' >"$folder/mail/sig.txt"
    printf '[Default]\nSigQuotes=1\nBase%%20File=~/mail/base.txt\nSig%%20File=~/mail/sig.txt\n' \
        >"$folder/config/Tellomir/Tellomir.conf"
    "${quiet[@]}" "$program" --sign >"$work/stdout" 2>"$work/stderr" || fail "--sign ended with status $?"
    [ ! -s "$work/stdout" ] && [ ! -s "$work/stderr" ] || fail "--sign printed something"
    head -c 13 "$folder/mail/sig.txt" | cmp -s - <(printf 'Jo Writer\r\n\r\n') \
        && [ "$(wc -c <"$folder/mail/sig.txt")" -gt 15 ] || fail "--sign did not sign: $(od -c "$folder/mail/sig.txt")"

    # Switched off, a timer's run says so in one line and changes nothing.
    cp "$folder/mail/sig.txt" "$folder/mail/signed.txt"
    sed -i 's/^SigQuotes=1$/SigQuotes=0/' "$folder/config/Tellomir/Tellomir.conf"
    "${quiet[@]}" "$program" --sign >"$work/stdout" 2>"$work/stderr" || fail "--sign switched off ended with status $?"
    [ ! -s "$work/stdout" ] && [ "$(wc -l <"$work/stderr")" = 1 ] && grep -q "Auto Signature quotes is off" "$work/stderr" \
        || fail "--sign switched off did not say so in one line"
    cmp -s "$folder/mail/sig.txt" "$folder/mail/signed.txt" || fail "--sign switched off changed the live file"

    # Run without arguments, as Alpine runs its signature program, the
    # installed tellomir-signature prints the signature: a new user's
    # ~/.signature, then a quotation of the sample.
    printf 'Jo Writer\n' >"$folder/.signature"
    rm "$folder/config/Tellomir/Tellomir.conf"
    local signature
    signature=$("${quiet[@]}" "$(dirname "$program")/tellomir-signature" 2>"$work/stderr") \
        || fail "tellomir-signature ended with status $?"
    [ ! -s "$work/stderr" ] || fail "tellomir-signature wrote on stderr"
    [ "$(sed -n 1p <<<"$signature")" = "Jo Writer" ] && [ -z "$(sed -n 2p <<<"$signature")" ] \
        && [ -n "$(sed -n 3p <<<"$signature")" ] \
        || fail "tellomir-signature printed no signature: $signature"
    rm -f "$work/stdout" "$work/stderr"
}

# run_installed PROGRAM: starts the installed program through its link, from
# another folder, under Xvfb; its window appears and Enter ends it with 0.
# Only through the resolved link does it find quotes.txt.
run_installed() {
    mkdir -p "$work/config" "$work/data" "$work/elsewhere"
    export XDG_CONFIG_HOME="$work/config"
    export XDG_DATA_HOME="$work/data"
    start_x 1024x768
    cd "$work/elsewhere"
    start_program "$1"
    local window
    window=$(wait_window Tellomir)
    press "$window" Return
    wait_exit 10
    [ "$exit_status" = 0 ] || fail "the installed program ended with status $exit_status"
}
