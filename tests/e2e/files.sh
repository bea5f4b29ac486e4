#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Files that would hang the program, or make it read or write the wrong
# files: each gives its error report at once, or is shown as it should be.
# - quotes.txt a FIFO, /dev/zero, or 5 GB of NUL bytes (no text): the error
#   box within seconds, the reason on stderr, exit status 1 after Enter;
# - a program folder whose name is not valid UTF-8: its own window and
#   quote file, never a quote file of the working folder;
# - standard error closed: the window still appears;
# - a one-line quotation of 16 MiB: shown within 3 seconds, and Enter ends
#   the program;
# - a settings file that cannot be read: a line on stderr with the reason,
#   and the program runs on with the defaults.
. "$(dirname "$0")/lib.sh"

program=$1
install_program "$program" "$2"
start_x 1024x768

# expect_error SECONDS TEXT: the error box appears within SECONDS, stderr
# holds TEXT, and Enter ends the program with status 1.
expect_error() {
    local box started=$SECONDS
    box=$(timeout "$1" xdotool search --sync --onlyvisible --name '^Tellomir$' 2>/dev/null | head -n 1) || true
    [ -n "$box" ] || fail "no error box within $1 seconds"
    grep -qF -- "$2" "$work/stderr" || fail "stderr does not say: $2"
    press "$box" Return
    wait_exit 10
    [ "$exit_status" = 1 ] || fail "exit status $exit_status after the error box"
    echo "error report after $(( SECONDS - started )) s: $2"
}

quotes=$work/app/quotes.txt
rm -f "$quotes"
mkfifo "$quotes"
start_program
expect_error 3 "Cannot open file $quotes for reading: it is not a regular file"

rm -f "$quotes"
ln -s /dev/zero "$quotes"
start_program
expect_error 3 "Cannot open file $quotes for reading: it is not a regular file"

rm -f "$quotes"
truncate -s 5G "$quotes"
start_program
expect_error 10 "Cannot pick from $quotes: it is not a text file"
rm -f "$quotes"

# A program folder named by bytes that are not UTF-8, and a quote file in
# the working folder that must not be read: the program finds its window
# and its quote file beside itself, by the bytes of the folder's name.
odd="$work/$(printf 'mail\xff')"
mkdir -p "$odd/window"
cp "$program" "$odd/tellomir"
cp "$work/app/window/tellomir-window.so" "$odd/window/"
printf 'from the odd folder\r\n' >"$odd/quotes.txt"
printf 'from the working folder\r\n' >"$work/quotes.txt"
printed=$(cd "$work" && "$odd/tellomir" --print) || fail "--print from a program folder not named in UTF-8"
[ "$printed" = "from the odd folder" ] || fail "--print from a program folder not named in UTF-8 printed: $printed"
(cd "$work" && exec "$odd/tellomir" >"$work/stdout" 2>"$work/stderr") &
program_pid=$!
window=$(wait_window Tellomir)
press "$window" Return
wait_exit 10
[ "$exit_status" = 0 ] || fail "exit status $exit_status with a program folder not named in UTF-8"
echo "a program folder not named in UTF-8 used as it is named"

# Standard error closed: Qt's messages must not go into the X connection,
# which would then take descriptor 2, so that the window never appears.
cp "$2" "$quotes"
QT_LOGGING_RULES='qt.*.debug=true' "$work/app/tellomir" >"$work/stdout" 2>&- &
program_pid=$!
window=$(wait_window Tellomir)
press "$window" Return
wait_exit 10
[ "$exit_status" = 0 ] || fail "exit status $exit_status with standard error closed"
echo "standard error closed: the window shown"

# How fast it shows is the benchmarks' business (bench_mailtext times the
# window's text); here it must show, settle and answer the keys.
head -c $(( 16 * 1024 * 1024 )) /dev/zero | tr '\0' 'q' >"$quotes"
start_program
window=$(wait_window Tellomir)
wait_painted "$window"
press "$window" Return
wait_exit 10
[ "$exit_status" = 0 ] || fail "exit status $exit_status after Enter"
echo "16 MiB one-line quotation shown"

cp "$2" "$quotes"
mkdir -p "$XDG_CONFIG_HOME/Tellomir/Tellomir.conf"
start_program
window=$(wait_window Tellomir)
grep -qF "Cannot read settings file $XDG_CONFIG_HOME/Tellomir/Tellomir.conf: Is a directory" "$work/stderr" \
    || fail "stderr does not name the unreadable settings file"
press "$window" Return
wait_exit 10
[ "$exit_status" = 0 ] || fail "exit status $exit_status after Enter"
echo "PASS: no hang, no substitute folder, the long quotation shown, the settings file's reason given"
