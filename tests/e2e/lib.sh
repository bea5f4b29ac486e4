# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for tests that run the real program under a real X server.
# Source it; it leaves a temporary folder in $work and cleans up on exit.
set -euo pipefail

work=$(mktemp -d)
xvfb_pid=

# The script, the program and everything they start keep to a home and XDG
# folders of their own in $work, never the user's. Inside a session bus of
# its own (on_session_bus), the run-time folder is the bus's.
export HOME="$work/own/home" XDG_CONFIG_HOME="$work/own/config" XDG_DATA_HOME="$work/own/data" \
    XDG_STATE_HOME="$work/own/state" XDG_CACHE_HOME="$work/own/cache"
mkdir -p "$HOME"
# The program's texts as written, whatever language the caller's desktop
# speaks; a test of another language names it for its run.
export LC_ALL=C.UTF-8
unset LANGUAGE LC_MESSAGES
if [ -z "${TELLOMIR_E2E_RUNTIME:-}" ]; then
    export XDG_RUNTIME_DIR="$work/own/runtime"
    mkdir -m 0700 "$XDG_RUNTIME_DIR"
fi
# Nor the desktop's Qt settings, which change how the windows look and
# measure; a test that wants one sets it.
unset QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING \
    QT_AUTO_SCREEN_SCALE_FACTOR QT_SCALE_FACTOR_ROUNDING_POLICY QT_DEVICE_PIXEL_RATIO QT_FONT_DPI QT_USE_PHYSICAL_DPI \
    QT_QPA_FONTDIR QT_QPA_GENERIC_PLUGINS QT_IM_MODULE
wm_pid=
program_pid=
# The socket of the tmux server in which a test drives a terminal program;
# the cleanup ends that server.
tmux_socket=

cleanup() {
    [ -n "$tmux_socket" ] && tmux -S "$tmux_socket" kill-server 2>/dev/null || true
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
    if [ -n "${TELLOMIR_E2E_RUNTIME:-}" ]; then rm -rf "$TELLOMIR_E2E_RUNTIME"; fi
}
trap cleanup EXIT

# on_session_bus "$0" "$@": runs this script again inside a session bus of
# its own, for the accessibility bus that the tests drive the program over.
# The bus's services (the accessibility bus launcher keeps its socket in the
# run-time folder) start from the environment given here: a private
# run-time folder, so that tests running side by side do not share one
# accessibility bus, and no display of the caller's.
on_session_bus() {
    [ -n "${TELLOMIR_E2E_RUNTIME:-}" ] && return
    command -v dbus-run-session >/dev/null || fail "dbus-run-session is not installed"
    local runtime
    runtime=$(mktemp -d)
    chmod 0700 "$runtime"
    # The run inside makes a temporary folder of its own; the bus and its
    # services keep to the run-time folder, which goes with it.
    trap - EXIT
    rm -rf "$work"
    mkdir "$runtime/home"
    TELLOMIR_E2E_RUNTIME=$runtime XDG_RUNTIME_DIR=$runtime HOME=$runtime/home XDG_CONFIG_HOME=$runtime/home/.config \
        XDG_DATA_HOME=$runtime/home/.local/share XDG_STATE_HOME=$runtime/home/.local/state \
        XDG_CACHE_HOME=$runtime/home/.cache exec env -u DISPLAY -u WAYLAND_DISPLAY dbus-run-session -- "$@"
}

fail() {
    echo "FAIL: $*" >&2
    [ -f "$work/stderr" ] && sed 's/^/program stderr: /' "$work/stderr" >&2
    exit 1
}

# start_x WIDTHxHEIGHT: a private X server on a free display.
start_x() {
    local size=${1:-1024x768}
    command -v Xvfb >/dev/null || fail "Xvfb is not installed"
    exec 5>"$work/display"
    Xvfb -displayfd 5 -screen 0 "${size}x24" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 5>&-
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(cat "$work/display")"
    export QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY
}

# start_wm: a small window manager (openbox) on that server, so that windows
# get frames with title bars as on a desktop. It keeps its files in $work.
start_wm() {
    command -v openbox >/dev/null || fail "openbox is not installed"
    HOME="$work/wm" XDG_CONFIG_HOME="$work/wm/config" XDG_CACHE_HOME="$work/wm/cache" \
        openbox --sm-disable >"$work/wm.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return
        sleep 0.1
    done
    fail "the window manager did not start: $(cat "$work/wm.log")"
}

# frame_of ID: the window manager's frame around a program window, or the
# window itself when no window manager framed it.
frame_of() {
    local parent root
    parent=$(xwininfo -id "$1" -tree | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    root=$(xwininfo -root | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')
    if [ -z "$parent" ] || [ "$parent" = "$root" ]; then
        echo "$1"
    else
        echo "$parent"
    fi
}

# install_program PROGRAM QUOTES: a program folder of its own in $work/app,
# with the window and notification libraries of PROGRAM's folder, and
# settings and data folders in $work, so that no quote file of the user's
# own is picked.
install_program() {
    mkdir -p "$work/app/window" "$work/app/notify" "$work/config" "$work/data"
    cp "$1" "$work/app/tellomir"
    cp "$(dirname "$1")/window/tellomir-window.so" "$work/app/window/"
    cp "$(dirname "$1")/notify/tellomir-notify.so" "$work/app/notify/"
    cp "$2" "$work/app/quotes.txt"
    export XDG_CONFIG_HOME="$work/config"
    export XDG_DATA_HOME="$work/data"
}

# start_program [PROGRAM]: starts the program, $work/app/tellomir unless
# another is given.
start_program() {
    "${1:-$work/app/tellomir}" >"$work/stdout" 2>"$work/stderr" &
    program_pid=$!
}

# wait_window TITLE: prints the id of the program's window with that title.
wait_window() {
    local id
    id=$(timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
    [ -n "$id" ] || fail "no window \"$1\" appeared"
    echo "$id"
}

# window_field ID FIELD: one line of xwininfo, for instance "Width".
window_field() {
    xwininfo -id "$1" | sed -n "s/^ *$2: *//p" | head -n 1
}

# click ID X Y: a left click at X, Y inside the window. The pointer goes
# somewhere else first: --sync waits for the pointer to move, and waits out
# its timeout when it already stands at X, Y.
click() {
    xdotool mousemove --window "$1" "$(($2 + 5))" "$(($3 + 5))" \
        mousemove --sync --window "$1" "$2" "$3" click 1
}

# pixel ID X Y: the colour at X, Y inside the window, as #RRGGBB.
pixel() {
    import -window "$1" -crop "1x1+$2+$3" +repage -depth 8 txt:- | sed -n 's/.* \(#[0-9A-Fa-f]\{6\}\).*/\1/p' | head -n 1
}

# wait_pixel ID X Y COLOUR: waits until the window shows COLOUR at X, Y, for
# it may not have painted yet; prints the last colour seen.
wait_pixel() {
    local colour
    for _ in $(seq 50); do
        colour=$(pixel "$1" "$2" "$3")
        [ "$colour" = "$4" ] && break
        sleep 0.1
    done
    echo "$colour"
}

# wait_painted ID: waits until two pictures of the window in a row are the
# same, so that what is taken next shows its finished paint.
wait_painted() {
    local before="$work/painted-before.rgb" now="$work/painted-now.rgb"
    import -window "$1" -depth 8 "rgb:$before"
    for _ in $(seq 50); do
        sleep 0.1
        import -window "$1" -depth 8 "rgb:$now"
        cmp -s "$before" "$now" && return
        mv "$now" "$before"
    done
    fail "window $1 keeps changing"
}

# wait_hidden TITLE: waits until no visible window has that title.
wait_hidden() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "window \"$1\" is still shown"
}

# geometry_of ID: "LEFT TOP WIDTH HEIGHT" of a window on the screen.
geometry_of() {
    xwininfo -id "$1" | awk -F: '
        /Absolute upper-left X/ { x = $2 } /Absolute upper-left Y/ { y = $2 }
        /^ *Width/ { w = $2 } /^ *Height/ { h = $2 }
        END { printf "%d %d %d %d\n", x, y, w, h }'
}

press() {
    xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
    xdotool key --clearmodifiers "$2"
}

# wait_exit SECONDS: waits for the program to end and sets exit_status.
# Call it directly, not in a command substitution: only this shell, the
# program's parent, can collect the status.
exit_status=
wait_exit() {
    for _ in $(seq $(( $1 * 10 ))); do
        if ! kill -0 "$program_pid" 2>/dev/null; then
            wait "$program_pid" && exit_status=0 || exit_status=$?
            program_pid=
            return
        fi
        sleep 0.1
    done
    fail "the program did not end within $1 seconds"
}
