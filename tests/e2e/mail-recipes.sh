#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's lines for s-nail and GNU Mailutils' mail, each run as it is
# written with the real program from Debian, send a mail through a sendmail
# stand-in: the mail ends with the base file and one quotation under
# exactly one "-- " line. Mailutils, which reads escapes only from a
# terminal, is driven in tmux.
# Usage: mail-recipes.sh PROGRAM SOURCE
. "$(dirname "$0")/lib.sh"
program=$1
source=$2

for tool in s-nail mail.mailutils tmux; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh --test installs it)"
done

# readme_line PATTERN: the line of the table's third column, in backticks,
# on the row that PATTERN matches, as a mail program reads it (the table's
# "\|" a "|").
readme_line() {
    grep -E -- "$1" "$source/README.md" | head -n 1 | awk -F ' [|] ' '{ print $3 }' | sed 's/^`//; s/`$//; s/\\|/|/g'
}

printf 'A quotation\r\n' >"$work/quotes.txt"
install_program "$program" "$work/quotes.txt"
mkdir -p "$work/bin" "$work/sent" "$work/home" "$XDG_CONFIG_HOME/Tellomir"
ln -s "$work/app/tellomir" "$work/bin/tellomir"
printf 'Jo Writer\n' >"$work/home/.signature"
# s-nail run as root takes the home folder from the password file, not from
# HOME: the base file is named in the settings, as Setup names it.
printf '[Default]\nBase%%20File=%s\n' "$work/home/.signature" >"$XDG_CONFIG_HOME/Tellomir/Tellomir.conf"
cat >"$work/bin/sendmail" <<'SCRIPT'
#!/bin/sh
cat >"$SENT/part" && mv "$SENT/part" "$SENT/$(ls "$SENT" | wc -l).mail"
SCRIPT
chmod +x "$work/bin/sendmail"
run_env=(env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" PATH="$work/bin:/usr/bin:/bin" SENT="$work/sent"
    XDG_CONFIG_HOME="$XDG_CONFIG_HOME" XDG_DATA_HOME="$XDG_DATA_HOME" LANG=C.UTF-8)

# expect_mail NAME: the newest mail's body is "Hello", then the signature
# under one "-- " line.
expect_mail() {
    local mail body
    mail=$(ls -t "$work/sent"/*.mail 2>/dev/null | head -n 1)
    [ -n "$mail" ] || fail "$1 sent no mail"
    body=$(sed '1,/^$/d' "$mail")
    [ "$body" = $'Hello\n-- \nJo Writer\n\nA quotation' ] || fail "$1 sent the body: $(cat -A <<<"$body")"
}

line=$(readme_line '^\| s-nail')
[[ $line == "set on-compose-splice-shell="* ]] || fail "the README gives no s-nail line: $line"
printf 'set mta=%s\n%s\n' "$work/bin/sendmail" "$line" >"$work/home/.mailrc"
printf 'Hello\n' | timeout 30 "${run_env[@]}" MAILRC="$work/home/.mailrc" s-nail -s First pat@example.org \
    >"$work/s-nail.log" 2>&1 || fail "s-nail failed: $(cat "$work/s-nail.log")"
expect_mail s-nail

line=$(readme_line '^\| GNU Mailutils `mail` 3')
[[ $line == "~| "* ]] || fail "the README gives no Mailutils line: $line"
printf 'set sendmail=sendmail://%s\nset noaskcc\n' "$work/bin/sendmail" >"$work/home/.mailrc"
tmux_socket=$work/tmux.sock
tmux -S "$tmux_socket" -f /dev/null new-session -d -x 160 -y 30 \
    "${run_env[@]}" TERM=screen mail.mailutils -s First pat@example.org
sleep 0.5
tmux -S "$tmux_socket" send-keys -l 'Hello'
tmux -S "$tmux_socket" send-keys Enter
tmux -S "$tmux_socket" send-keys -l "$line"
tmux -S "$tmux_socket" send-keys Enter
sleep 0.5
tmux -S "$tmux_socket" send-keys C-d
for _ in $(seq 100); do
    ls "$work/sent"/1.mail >/dev/null 2>&1 && break
    sleep 0.1
done
expect_mail "Mailutils' mail"

echo "PASS: the README's s-nail and Mailutils lines sent mails with one \"-- \" line, the base file and a quotation"
