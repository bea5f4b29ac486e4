#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program with the signature feature enabled in its stored
# settings, presses Enter, and checks the live signature file it leaves: the
# base file, then CR LF and one quotation of the quote file byte for byte
# with its separator (the last one with the rest of the file), then CR LF.
. "$(dirname "$0")/lib.sh"

# Three quotations; the second holds 8-bit bytes that are not UTF-8.
quotations=('First\r\nquotation\r\n \r\n' 'Caf\xe9 \x93second\x94\r\n \r\n' 'Third\r\n')
all=$(printf '%s' "${quotations[@]}")
printf "$all" >"$work/quotes.txt"
install_program "$1" "$work/quotes.txt"

mkdir -p "$work/mail" "$XDG_CONFIG_HOME/Tellomir"
printf 'Jo Writer\r\njo@example.org\r\n' >"$work/mail/sigbase.txt"
printf 'an old signature\r\n' >"$work/mail/sig.txt"
cp "$work/mail/sig.txt" "$work/before"
# As the settings store writes them: a space in a key is %20.
cat >"$XDG_CONFIG_HOME/Tellomir/Tellomir.conf" <<CONF
[Default]
SigQuotes=1
Base%20File=$work/mail/sigbase.txt
Sig%20File=$work/mail/sig.txt
CONF

start_x 1024x768
start_program
window=$(wait_window Tellomir)
cmp -s "$work/before" "$work/mail/sig.txt" || fail "the live file changed before OK"

press "$window" Return
wait_exit 10
[ "$exit_status" = 0 ] || fail "exit status $exit_status after Enter"

for quotation in "${quotations[@]}"; do
    printf "Jo Writer\r\njo@example.org\r\n\r\n${quotation}\r\n" >"$work/expected"
    if cmp -s "$work/expected" "$work/mail/sig.txt"; then
        cmp -s "$work/mail/sigbase.txt" <(printf 'Jo Writer\r\njo@example.org\r\n') || fail "the base file changed"
        [ "$(ls -A "$work/mail" | wc -l)" = 2 ] || fail "stray files beside the signature: $(ls -A "$work/mail")"
        echo "PASS: Enter signed the live file with one quotation and ended the program with status 0"
        exit 0
    fi
done
fail "the live file is not the base file and one quotation: $(od -c "$work/mail/sig.txt" | head -n 8)"
