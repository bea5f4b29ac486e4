#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A new user's first mail: a real mail program from Debian, in tmux, set up
# with the README's one line and nothing else of the program's (no Setup,
# no settings file), sends a mail through a sendmail stand-in that keeps it.
# The mail carries ~/.signature and one quotation under exactly one "-- "
# line, with no CR, in valid UTF-8; also when ~/.signature begins with its
# own "-- " line, as the program adds one too. Alpine, which reads the
# signature command's standard error with its output and ignores its exit
# status, sends no warning and no error of the program: both are in the
# system log, which the test keeps itself (see with_log).
# Usage: mail-programs.sh PROGRAM
. "$(dirname "$0")/lib.sh"

for tool in mutt neomutt alpine tmux iconv unshare python3; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh --test installs it)"
done

tmux_socket=$work/tmux.sock
cleanup_mail() {
    stop_log
    cleanup
}
trap cleanup_mail EXIT

# One quotation, in the quote format, with letters beyond ASCII.
printf 'Caf\xc3\xa9 \xe2\x80\x94 the first line\r\nand the second\r\n' >"$work/quotes.txt"
install_program "$1" "$work/quotes.txt"
# The mail program finds "tellomir" on its PATH, as an installed one.
mkdir -p "$work/bin" "$work/sent"
ln -s "$work/app/tellomir" "$work/bin/tellomir"
ln -s "$work/app/tellomir" "$work/bin/tellomir-signature"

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

# await_mail PROGRAM SENT-BEFORE DEADLINE ANSWER: until the stand-in has
# more than SENT-BEFORE mails, gives the mail program's screen to the
# function ANSWER, which answers the prompt it shows; then waits for the
# program to end by itself, and ends tmux.
await_mail() {
    local program=$1 sent_before=$2 deadline=$3 answer=$4 now
    until [ "$(sent_mails)" -gt "$sent_before" ]; do
        now=$(screen)
        if ! running; then
            [ "$(sent_mails)" -gt "$sent_before" ] && break
            fail "$program ended without sending a mail"
        fi
        [ "$SECONDS" -lt "$deadline" ] || fail "$program sent no mail in $mail_seconds s; its screen: $now"
        "$answer" "$now"
        sleep 0.1
    done
    while running; do
        [ "$SECONDS" -lt "$deadline" ] || fail "$program did not end after sending; its screen: $(screen)"
        sleep 0.1
    done
    tmux -S "$tmux_socket" kill-server 2>/dev/null || true
}

# answer_mutt SCREEN: answers the prompt for the recipient or the subject,
# sends from the compose menu, once each; "pressed" is the caller's.
answer_mutt() {
    local now=$1 last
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
}

# send_mail PROGRAM: starts the mail program (mutt or NeoMutt) in tmux for
# a new mail to one address, answers its prompts as each shows, and waits
# for the stand-in to have the whole mail and for the program to end.
send_mail() {
    local program=$1 sent_before deadline pressed=''
    sent_before=$(sent_mails)
    deadline=$((SECONDS + mail_seconds))
    tmux -S "$tmux_socket" -f /dev/null new-session -d -x 120 -y 30 \
        env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" PATH="$work/bin:/usr/bin:/bin" SENT="$work/sent" \
        XDG_CONFIG_HOME="$XDG_CONFIG_HOME" XDG_DATA_HOME="$XDG_DATA_HOME" LANG=C.UTF-8 TERM=screen \
        "$program" -s "First mail" pat@example.org
    await_mail "$program" "$sent_before" "$deadline" answer_mutt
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
# with_log COMMAND...: runs the command in a mount namespace of its own
# whose /dev is the real one but for /dev/log, where a listener of the
# test's keeps what the program sends to the system log in $work/syslog.
# A container seldom runs a syslog daemon or journald, and the test reads
# no log of the machine's. The tmux server that the command starts stays
# in the namespace, and with it the mail program and the signature command.
cat >"$work/listener.py" <<'SCRIPT'
import os, socket, sys
log = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
log.bind("/dev/log")
with open(sys.argv[2], "w") as ready:
    ready.write(str(os.getpid()))
with open(sys.argv[1], "ab", buffering=0) as kept:
    while True:
        kept.write(log.recv(65536) + b"\n")
SCRIPT
cat >"$work/with-log" <<'SCRIPT'
#!/bin/sh
set -e
old=$WORK/real-dev
mkdir -p "$old"
mount --rbind /dev "$old"
mount -t tmpfs tmpfs /dev
for entry in "$old"/* "$old"/.[!.]*; do
    [ -e "$entry" ] || [ -L "$entry" ] || continue
    name=/dev/${entry##*/}
    # A pseudo-terminal is opened through the ptmx of the devpts it is of.
    if [ "$name" = /dev/ptmx ]; then
        ln -s pts/ptmx "$name"
    elif [ -L "$entry" ]; then
        cp -P "$entry" "$name"
    elif [ -d "$entry" ]; then
        mkdir "$name" && mount --rbind "$entry" "$name"
    else
        : >"$name" && mount --bind "$entry" "$name"
    fi
done
rm -f "$WORK/listener.pid"
python3 "$WORK/listener.py" "$WORK/syslog" "$WORK/listener.pid" &
while [ ! -s "$WORK/listener.pid" ]; do sleep 0.05; done
exec "$@"
SCRIPT
chmod +x "$work/with-log"
stop_log() {
    [ -s "$work/listener.pid" ] && kill "$(cat "$work/listener.pid")" 2>/dev/null || true
    rm -f "$work/listener.pid"
}
namespace=(unshare -m --propagation private)
[ "$(id -u)" = 0 ] || namespace=(unshare -rm --propagation private)
"${namespace[@]}" true || fail "cannot make a mount namespace for the test's own /dev/log ($(id -un))"

# answer_alpine SCREEN: sends from the composer, confirms, and makes the
# sent-mail folder when asked, once each; "pressed" is the caller's.
answer_alpine() {
    local now=$1 last
    last=$(grep -v '^ *$' <<<"$now" | tail -n 3 | tr '\n' ' ' || true)
    if [[ "$now" == *'^X Send'* ]] && [ "$pressed" != send ]; then
        tmux -S "$tmux_socket" send-keys C-x
        pressed=send
    elif [[ "$last" == *'Send message?'* ]] && [ "$pressed" != yes ]; then
        tmux -S "$tmux_socket" send-keys y
        pressed=yes
    elif [[ "$last" == *"doesn't exist.  Create?"* ]] && [ "$pressed" != create ]; then
        tmux -S "$tmux_socket" send-keys y
        pressed=create
    fi
}

# send_alpine: Alpine in tmux for a new mail to one address, in the log's
# namespace; sends from its composer, makes its sent-mail folder when it
# asks, and waits for the mail and for Alpine to end.
send_alpine() {
    local sent_before deadline pressed=''
    sent_before=$(sent_mails)
    deadline=$((SECONDS + mail_seconds))
    : >"$work/syslog"
    WORK=$work "${namespace[@]}" "$work/with-log" tmux -S "$tmux_socket" -f /dev/null new-session -d -x 120 -y 30 \
        env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" PATH="$work/bin:/usr/bin:/bin" SENT="$work/sent" \
        XDG_CONFIG_HOME="$XDG_CONFIG_HOME" XDG_DATA_HOME="$XDG_DATA_HOME" LANG=C.UTF-8 TERM=screen \
        alpine -p "$work/home/.pinerc" pat@example.org
    await_mail alpine "$sent_before" "$deadline" answer_alpine
    stop_log
    echo "$work/sent/$sent_before.mail"
}

# The README's Alpine lines, with the program where the test keeps it: with
# no base file, the program warns; with a Base File that is missing, it
# fails. Neither reaches the mail; both reach the log.
for case in 'no base file' 'a missing base file'; do
    rm -rf "$work/home" "$XDG_CONFIG_HOME/Tellomir"
    mkdir -p "$work/home/mail" "$XDG_CONFIG_HOME/Tellomir"
    expected='No base signature file: '
    if [ "$case" = 'a missing base file' ]; then
        printf '[Default]\nBase%%20File=~/gone.txt\n' >"$XDG_CONFIG_HOME/Tellomir/Tellomir.conf"
        expected="Base signature file $work/home/gone.txt does not exist"
    fi
    printf 'personal-name=Jo Writer\nuser-domain=example.org\nsendmail-path=%s -oi -t\n' "$work/bin/sendmail" \
        >"$work/home/.pinerc"
    printf 'signature-file=%s|\nfeature-list=enable-sigdashes,quit-without-confirm\n' "$work/bin/tellomir-signature" \
        >>"$work/home/.pinerc"
    mail=$(send_alpine) || exit 1
    body=$(sed '1,/^$/d' "$mail")
    ! grep -q 'tellomir\|signature file\|does not exist' <<<"$body" \
        || fail "alpine's mail with $case carries the program's message: $body"
    grep -q "tellomir\[[0-9]*\]: $expected" "$work/syslog" \
        || fail "the log lacks \"$expected\" with $case: $(cat "$work/syslog")"
    if [ "$case" = 'no base file' ]; then
        grep -q 'the first line' <<<"$body" || fail "alpine's mail with $case lacks the quotation: $body"
    fi
    sent+=("alpine with $case")
done
echo "PASS: ${sent[*]}: the README's lines sent ~/.signature and one quotation under one \"-- \" line, in UTF-8 without a CR" \
    "(the signature file as --sign wrote it); Alpine's mails hold no message of the program, which the log has"
