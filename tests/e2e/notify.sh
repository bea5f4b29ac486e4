#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Shows quotations as desktop notifications on a real notification daemon
# (dunst) under a private X server and a session bus of the test's own,
# which starts no service by itself: the calls are read back over the bus
# with dbus-monitor, and from dunst's history, and the notification is seen
# on the screen. Without a daemon, --notify fails with a clear line; a
# failing timer sign with --notify-failure puts its reason on the screen.
# Usage: notify.sh PROGRAM
. "$(dirname "$0")/lib.sh"

for tool in dbus-daemon dbus-monitor dbus-send dunst dunstctl import convert xwininfo; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done

# Paragraphs: three of one line and one of three lines.
printf 'One\n\nTwo\n\nA long\nquotation of\nthree lines\n\nThree\n' >"$work/paragraphs.txt"
install_program "$1" "$work/paragraphs.txt"
program=$work/app/tellomir

# A bus that knows no services to start, so that no daemon of the machine's
# answers for the test's own.
cat >"$work/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$work/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$work/bus.conf" --nofork --nopidfile >"$work/bus.log" 2>&1 &
bus_pid=$!
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"
for _ in $(seq 100); do
    [ -S "$work/bus" ] && break
    sleep 0.1
done
[ -S "$work/bus" ] || fail "the session bus did not start: $(cat "$work/bus.log")"
dunst_pid=
monitor_pid=
stop_others() {
    for pid in $monitor_pid $dunst_pid $bus_pid; do kill "$pid" 2>/dev/null || true; done
}
trap 'stop_others; cleanup' EXIT

start_x 800x600

# No notification service: a clear line, and exit status 1.
status=0
"$program" --notify >"$work/stdout" 2>"$work/stderr" || status=$?
[ "$status" = 1 ] || fail "exit status $status without a notification service"
grep -q '^tellomir: No desktop notification service answers on the session bus: ' "$work/stderr" \
    || fail "no clear line without a notification service"
[ "$(wc -l <"$work/stderr")" = 1 ] || fail "more than one line without a notification service"

dbus-monitor --address "$DBUS_SESSION_BUS_ADDRESS" \
    "type='method_call',interface='org.freedesktop.Notifications',member='Notify'" >"$work/monitor.log" 2>&1 &
monitor_pid=$!
# Notifications stay until the test has looked at them.
cat >"$work/dunstrc" <<CONF
[global]
    font = DejaVu Sans 12
    geometry = "400x5-20+20"
    width = 400
    origin = top-right
    offset = 20x20
[urgency_normal]
    timeout = 0
    background = "#285577"
    foreground = "#ffffff"
CONF
dunst -config "$work/dunstrc" >"$work/dunst.log" 2>&1 &
dunst_pid=$!
owned=
for _ in $(seq 100); do
    if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications 2>/dev/null | grep -q 'boolean true'; then
        owned=1
        break
    fi
    sleep 0.1
done
[ -n "$owned" ] || fail "dunst did not take the notification service: $(cat "$work/dunst.log")"

# --max-lines and the memory: three runs give the three short ones, each once.
for _ in 1 2 3; do
    "$program" --notify --max-lines 1 >"$work/stdout" 2>"$work/stderr" || fail "--notify failed"
    if [ -s "$work/stdout" ] || [ -s "$work/stderr" ]; then
        fail "--notify wrote $(cat "$work/stdout" "$work/stderr")"
    fi
done
# The sources and --max-chars: only the file named, only the short ones.
printf 'Elsewhere\n\nAway from\nhere\n' >"$work/other.txt"
"$program" --notify --max-chars 9 "$work/other.txt" 2>"$work/stderr" || fail "--notify from a source failed"

# All four on the screen, drawn: dunst's window shows their text.
for _ in $(seq 50); do
    [ "$(dunstctl count displayed)" = 4 ] && break
    sleep 0.1
done
[ "$(dunstctl count displayed)" = 4 ] || fail "dunst shows $(dunstctl count displayed) notifications, not 4"
window=$(xwininfo -root -tree | sed -n 's/^ *\(0x[0-9a-f]*\) "[Dd]unst".*/\1/p' | head -n 1)
[ -n "$window" ] || fail "no window of dunst's on the screen: $(xwininfo -root -tree)"
colours=0
for _ in $(seq 50); do
    import -window "$window" "$work/notification.png"
    colours=$(convert "$work/notification.png" -format '%k' info:)
    [ "$colours" -ge 3 ] && break
    sleep 0.1
done
[ "$colours" -ge 3 ] || fail "the notification shows no text on the screen ($colours colours)"

# Each Notify call: the program's name and icon, and the body.
calls=$(grep -c 'member=Notify' "$work/monitor.log" || true)
[ "$calls" = 4 ] || fail "$calls Notify calls for four runs: $(cat "$work/monitor.log")"
grep -q 'string "org.tellomir.Tellomir"' "$work/monitor.log" || fail "no icon named in the calls"
grep -q 'string "Tellomir"' "$work/monitor.log" || fail "no program name in the calls"
for quotation in One Two Three Elsewhere; do
    [ "$(grep -c "^ *string \"$quotation\"$" "$work/monitor.log")" = 1 ] \
        || fail "\"$quotation\" not shown once: $(cat "$work/monitor.log")"
done
grep -q 'A long\|Away' "$work/monitor.log" && fail "a quotation longer than the limits was shown"

# A timer sign that fails says so on the screen, naming the file, and in
# the journal's line on stderr.
mkdir -p "$XDG_CONFIG_HOME/Tellomir" "$work/mail"
cat >"$XDG_CONFIG_HOME/Tellomir/Tellomir.conf" <<CONF
[Default]
SigQuotes=1
Base%20File=$work/mail/missing-base.txt
Sig%20File=$work/mail/sig.txt
CONF
dunstctl close-all
status=0
"$program" --sign --notify-failure >"$work/stdout" 2>"$work/stderr" || status=$?
[ "$status" = 1 ] || fail "exit status $status of a failing sign"
grep -q "missing-base.txt" "$work/stderr" || fail "the failing sign names no file on stderr"
for _ in $(seq 50); do
    grep -q "could not update" "$work/monitor.log" && break
    sleep 0.1
done
grep -q "could not update" "$work/monitor.log" || fail "no notification of the failing sign"
grep -A3 "could not update" "$work/monitor.log" | grep -q "missing-base.txt" \
    || fail "the notification does not name the file: $(cat "$work/monitor.log")"
dunstctl close-all
dunstctl history | grep -q "missing-base.txt" || fail "dunst's history holds no notification naming the file"
dunstctl history | grep -q '"Elsewhere"' || fail "dunst's history holds no quotation"

echo "notify: 1 passed, 0 failed"
