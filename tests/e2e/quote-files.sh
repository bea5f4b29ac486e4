#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window picks from the quote file the command line names with --quotes,
# else from the user's own $XDG_DATA_HOME/Tellomir/quotes.txt, else from the
# program's folder: with the signature feature on, Enter signs the live file
# with the quotation it showed, which tells which file it came from.
# Usage: quote-files.sh PROGRAM
. "$(dirname "$0")/lib.sh"

printf 'From the program folder\r\n' >"$work/sample.txt"
install_program "$1" "$work/sample.txt"
mkdir -p "$work/mail" "$XDG_CONFIG_HOME/Tellomir"
printf 'Jo\r\n' >"$work/mail/base.txt"
cat >"$XDG_CONFIG_HOME/Tellomir/Tellomir.conf" <<CONF
[Default]
SigQuotes=1
Base%20File=$work/mail/base.txt
Sig%20File=$work/mail/sig.txt
CONF
start_x 1024x768

# sign_with LIVE [OPTIONS...]: starts the window with OPTIONS, presses Enter,
# and checks that the live file holds LIVE (a printf format).
sign_with() {
    local live=$1
    shift
    "$work/app/tellomir" "$@" >"$work/stdout" 2>"$work/stderr" &
    program_pid=$!
    local window
    window=$(wait_window Tellomir)
    press "$window" Return
    wait_exit 10
    [ "$exit_status" = 0 ] || fail "exit status $exit_status with $*"
    cmp -s "$work/mail/sig.txt" <(printf "$live") \
        || fail "with '$*' the live file holds: $(od -c "$work/mail/sig.txt" | head -n 4)"
}

sign_with 'Jo\r\n\r\nFrom the program folder\r\n\r\n'
mkdir -p "$XDG_DATA_HOME/Tellomir"
printf 'My own\r\n' >"$XDG_DATA_HOME/Tellomir/quotes.txt"
sign_with 'Jo\r\n\r\nMy own\r\n\r\n'
printf 'Given\r\n' >"$work/given.txt"
sign_with 'Jo\r\n\r\nGiven\r\n\r\n' --quotes "$work/given.txt"

# A collection in fortune's form, and --max-lines: Enter signs with the one
# quotation of one line, its own bytes and an LF, never the line of %.
printf 'Three\nlines\nlong\n%%\nOne line\n%%\n' >"$work/fortunes"
sign_with 'Jo\r\nOne line\n' --quotes "$work/fortunes" --max-lines 1

# LF text throughout: the live file gets no CR, and not the line of one space
# between quotations, which would reach the mail as a line of its own.
printf 'Jo\n' >"$work/mail/base.txt"
printf 'Linux lines\n \n' >"$work/lf.txt"
sign_with 'Jo\n\nLinux lines\n' --quotes "$work/lf.txt"
echo "PASS: the window picked from the program folder, then from the user's own file, then from --quotes, then from a collection with --max-lines, then from LF text"
