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
    [ -f "$prefix/lib/tellomir/window/tellomir-window.so" ] || fail "no window library in the program's folder"
    # The command line starts without the widget and platform libraries.
    local needed
    needed=$(readelf -d "$prefix/lib/tellomir/tellomir" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    grep -q '^libQt6Core\.so' <<<"$needed" || fail "the program does not link Qt Core: $needed"
    ! grep -q -e Gui -e Widgets <<<"$needed" || fail "the program links more of Qt than Core: $needed"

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
    grep -qx "Icon=$app_id" "$desktop" || fail "the menu entry's icon is not $app_id"
    grep -qx "Exec=tellomir" "$desktop" || fail "the menu entry does not start tellomir"

    local size
    for size in 32 48 64 128 256; do
        local icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png
        [ -f "$icon" ] || fail "no ${size}-pixel icon $icon"
        [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "$icon is $(png_size "$icon")"
    done

    local metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
    [ -f "$metainfo" ] || fail "no AppStream description $metainfo"
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"
    grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" \
        || fail "the AppStream description does not launch the menu entry"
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
