#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A new user's first mail: a real mail program from Debian, in tmux, set up
# with the README's one line and nothing else of the program's (no Setup,
# no settings file), sends a mail through a sendmail stand-in that keeps it.
# The mail carries ~/.signature and one quotation under exactly one "-- "
# line, with no CR, in valid UTF-8; also when ~/.signature begins with its
# own "-- " line, as the program adds one too.
# Usage: mail-programs.sh PROGRAM
. "$(dirname "$0")/lib.sh"

for tool in mutt neomutt tmux iconv; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh --test installs it)"
done

tmux_socket=$work/tmux.sock
cleanup_mail() {
    tmux -S "$tmux_socket" kill-server 2>/dev/null || true
    cleanup
}
trap cleanup_mail EXIT

# One quotation, in the quote format, with letters beyond ASCII.
printf 'Caf\xc3\xa9 \xe2\x80\x94 the first line\r\nand the second\r\n' >"$work/quotes.txt"
install_program "$1" "$work/quotes.txt"
# The mail program finds "tellomir" on its PATH, as an installed one.
mkdir -p "$work/bin" "$work/sent"
ln -s "$work/app/tellomir" "$work/bin/tellomir"

# The stand-in for sendmail keeps each message it is given, with its
# arguments. A mail appears under its name only once it is whole, so that a
# mail that is there is the mail the program sent.
cat >"$work/bin/sendmail" <<'SCRIPT'
#!/bin/sh
n=$(ls "$SENT" | grep -c '\.mail$' || true)
printf '%s\n' "$*" >"$SENT/$n.args"
cat >"$SENT/$n.part" && mv "$SENT/$n.part" "$SENT/$n.mail"
SCRIPT
# The user's editor writes one line above what the program put in the draft.
cat >"$work/bin/editor" <<'SCRIPT'
#!/bin/sh
{ printf 'Hello\n'; cat "$1"; } >"$1.new" && mv "$1.new" "$1"
SCRIPT
chmod +x "$work/bin/sendmail" "$work/bin/editor"

screen() {
    tmux -S "$tmux_socket" capture-pane -p 2>/dev/null || true
}

sent_mails() {
    find "$work/sent" -name '*.mail' | wc -l
}

running() {
    tmux -S "$tmux_socket" has-session 2>/dev/null
}

# How long one mail may take, from the start of the mail program to its end.
# Only a program that hangs comes near it, on however loaded a machine; it
# answers the mail program's prompts as they show.
mail_seconds=90

# send_mail PROGRAM RCFILE: starts the mail program in tmux for a new mail
# to one address, answers its prompts for the recipient and the subject as
# each shows, sends from its compose menu when that shows, and waits for
# the stand-in to have the whole mail and for the program to end.
send_mail() {
    local program=$1 sent_before deadline
    sent_before=$(sent_mails)
    deadline=$((SECONDS + mail_seconds))
    tmux -S "$tmux_socket" -f /dev/null new-session -d -x 120 -y 30 \
        env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" PATH="$work/bin:/usr/bin:/bin" SENT="$work/sent" \
        XDG_CONFIG_HOME="$XDG_CONFIG_HOME" XDG_DATA_HOME="$XDG_DATA_HOME" LANG=C.UTF-8 TERM=screen \
        "$program" -s "First mail" pat@example.org
    local pressed='' now last
    until [ "$(sent_mails)" -gt "$sent_before" ]; do
        now=$(screen)
        if ! running; then
            [ "$(sent_mails)" -gt "$sent_before" ] && break
            fail "$program ended without sending a mail"
        fi
        [ "$SECONDS" -lt "$deadline" ] || fail "$program sent no mail in $mail_seconds s; its screen: $now"
        last=$(grep -v '^ *$' <<<"$now" | tail -n 1 || true)
        # The draft's file time can come out later than the time the mail
        # program took after the editor, as on a loaded machine; sending
        # then asks whether to update the draft's encoding.
        if [[ "$last" == *' modified. Update encoding for '*'?'* ]] && [ "$pressed" != "$last" ]; then
            tmux -S "$tmux_socket" send-keys y
            pressed=$last
        elif grep -q 'y:Send' <<<"$now" && [ "$pressed" != y ]; then
            tmux -S "$tmux_socket" send-keys y
            pressed=y
        elif [[ "$last" =~ ^(To|Subject):\  ]] && [ "$pressed" != "$last" ]; then
            tmux -S "$tmux_socket" send-keys Enter
            pressed=$last
        fi
        sleep 0.1
    done
    # Sent, the program ends by itself.
    while running; do
        [ "$SECONDS" -lt "$deadline" ] || fail "$program did not end after sending; its screen: $(screen)"
        sleep 0.1
    done
    tmux -S "$tmux_socket" kill-server 2>/dev/null || true
    echo "$work/sent/$sent_before.mail"
}

# check_mail FILE SIGNATURE: the mail's body is the editor's line, one
# "-- " line, the signature without its own "-- " line, an empty line and
# the quotation, as UTF-8 text with LF line breaks.
check_mail() {
    local mail=$1 body expected
    ! grep -q $'\r' "$mail" || fail "the mail holds a CR: $(od -c "$mail")"
    iconv -f UTF-8 -t UTF-8 "$mail" >/dev/null 2>&1 || fail "the mail is not valid UTF-8: $(od -c "$mail")"
    [ "$(grep -c '^-- $' "$mail")" = 1 ] || fail "the mail has $(grep -c '^-- $' "$mail") \"-- \" lines: $(cat "$mail")"
    grep -qi '^Content-Type: text/plain; charset=utf-8$' "$mail" || fail "the mail is not sent as UTF-8: $(cat "$mail")"
    body=$(sed '1,/^$/d' "$mail"; echo x)
    expected=$(printf 'Hello\n\n-- \nJo Writer\njo@example.org\n\nCaf\xc3\xa9 \xe2\x80\x94 the first line\nand the second\nx')
    [ "$body" = "$expected" ] || fail "the mail's body is not the signature and the quotation: $(od -c <<<"$body")"
    grep -qx -- '-- pat@example.org' "${mail%.mail}.args" || fail "the mail went to $(cat "${mail%.mail}.args")"
}

# check_live_file_mail FILE: a mail sent with the live file that --sign
# wrote from the quote format's CR LF after an LF base: the quotation came
# in the base's form, so the mail holds no CR, no line of one space, and
# the quotation one empty line below the signature (mutt adds no empty
# line of its own above a signature without its "-- ").
check_live_file_mail() {
    local mail=$1 body expected
    ! grep -q $'\r' "$mail" || fail "the signature file's mail holds a CR: $(od -c "$mail")"
    body=$(sed '1,/^$/d' "$mail"; echo x)
    ! grep -qx ' ' <<<"$body" || fail "the signature file's mail holds a line of one space: $body"
    expected=$(printf 'Hello\n-- \nJo Writer\njo@example.org\n\nCaf\xc3\xa9 \xe2\x80\x94 the first line\nand the second\nx')
    [ "$body" = "$expected" ] || fail "the signature file's mail is not the signature and the quotation: $(od -c <<<"$body")"
}

# write_rc FILE LINE...: the mail program's own set-up (where it sends, no
# copy kept), then the given lines, into FILE in the test's home.
write_rc() {
    local file=$1
    shift
    {
        printf 'set sendmail="%s"\nset editor="%s"\n' "$work/bin/sendmail" "$work/bin/editor"
        printf 'set from="jo@example.org"\nset realname="Jo Writer"\n'
        printf 'set folder="%s"\nset record=""\nset copy=no\n' "$work/home/Mail"
        printf '%s\n' "$@"
    } >"$work/home/$file"
}

# Each program with its line from the README, in the file the README names.
declare -A rcfile=([mutt]=.muttrc [neomutt]=.neomuttrc)
line='set signature="tellomir --signature --no-dashes|"'
sent=()
for program in mutt neomutt; do
    for signature in 'Jo Writer\njo@example.org\n' '-- \nJo Writer\njo@example.org\n'; do
        rm -rf "$work/home"
        mkdir -p "$work/home/Mail"
        printf -- "$signature" >"$work/home/.signature"
        write_rc "${rcfile[$program]}" "$line"
        mail=$(send_mail "$program") || exit 1
        check_mail "$mail"
        [ ! -e "$XDG_CONFIG_HOME/Tellomir/Tellomir.conf" ] || fail "the signature command wrote a settings file"
        sent+=("$program")
    done
done

# The signature-file route with mutt, as the README gives it: a base file
# that begins with its own "-- " line, the live file made first and signed
# by --sign as the timer runs it, and mutt's own "-- " line turned off.
rm -rf "$work/home" "$XDG_CONFIG_HOME/Tellomir"
mkdir -p "$work/home/Mail" "$XDG_CONFIG_HOME/Tellomir"
printf -- '-- \nJo Writer\njo@example.org\n' >"$work/home/.signature"
(cd "$work/home" && HOME="$work/home" bash -c 'cp ~/.signature ~/.signature-live') || fail "cannot make the live file"
printf '[Default]\nSigQuotes=1\nBase%%20File=~/.signature\nSig%%20File=~/.signature-live\n' \
    >"$XDG_CONFIG_HOME/Tellomir/Tellomir.conf"
HOME="$work/home" "$work/app/tellomir" --sign 2>"$work/stderr" || fail "--sign ended with status $?"
for readme_line in 'set signature=~/.signature-live' 'set sig_dashes=no'; do
    grep -qF -- "\`$readme_line\`" "$(dirname "$0")/../../README.md" || fail "the README does not give $readme_line"
done
write_rc .muttrc 'set signature=~/.signature-live' 'set sig_dashes=no'
mail=$(send_mail mutt) || exit 1
check_live_file_mail "$mail"
body=$(sed '1,/^$/d' "$mail")
[ "$(grep -c '^-- $' <<<"$body")" = 1 ] || fail "the signature file's mail has $(grep -c '^-- $' <<<"$body") \"-- \" lines: $body"
grep -qx 'Jo Writer' <<<"$body" && grep -q 'the first line' <<<"$body" \
    || fail "the signature file's mail lacks the signature or the quotation: $body"
sent+=("mutt with the signature file")
echo "PASS: ${sent[*]}: the README's lines sent ~/.signature and one quotation under one \"-- \" line, in UTF-8 without a CR" \
    "(the signature file as --sign wrote it)"
