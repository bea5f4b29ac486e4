# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for tests that run the real program natively on Wayland, under a
# private headless Weston. Source it after lib.sh.

weston_pid=

# The status by which CTest tells a skip from a pass or a failure.
skip_status=77
skip() {
    echo "SKIP: $*"
    exit "$skip_status"
}

stop_weston() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null || true
    cleanup
    if [ -n "${TELLOMIR_E2E_RUNTIME:-}" ]; then rm -rf "$TELLOMIR_E2E_RUNTIME"; fi
}
trap stop_weston EXIT

# start_weston WIDTH HEIGHT: a headless Weston on a socket of its own, in a
# private run-time folder. Skips the test when Weston cannot start; the
# test then proves nothing, and CTest says so.
start_weston() {
    command -v weston >/dev/null || skip "weston is not installed"
    export XDG_RUNTIME_DIR="${TELLOMIR_E2E_RUNTIME:-$work/runtime}"
    mkdir -p "$XDG_RUNTIME_DIR" "$work/weston-config"
    chmod 0700 "$XDG_RUNTIME_DIR"
    export WAYLAND_DISPLAY="tellomir-test-$$"
    # --debug offers the screenshot protocol that weston-screenshooter uses;
    # the pixman renderer draws into memory that it can read back (the
    # headless default draws nothing).
    XDG_CONFIG_HOME="$work/weston-config" weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" \
        --use-pixman --width="$1" --height="$2" --idle-time=0 --debug >"$work/weston.log" 2>&1 &
    weston_pid=$!
    for _ in $(seq 100); do
        [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break
        kill -0 "$weston_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]; then
        sed 's/^/weston: /' "$work/weston.log"
        skip "Weston did not start"
    fi
    export QT_QPA_PLATFORM=wayland
    unset DISPLAY
}

# screenshot FILE: the whole Weston output as a PNG.
screenshot() {
    local folder=$work/shots
    rm -rf "$folder" && mkdir -p "$folder"
    (cd "$folder" && WAYLAND_DEBUG= timeout 10 weston-screenshooter) >"$work/screenshooter.log" 2>&1 \
        || fail "weston-screenshooter failed: $(cat "$work/screenshooter.log")"
    local shots=("$folder"/*.png)
    [ -f "${shots[0]}" ] || fail "weston-screenshooter wrote no picture: $(cat "$work/screenshooter.log")"
    mv "${shots[0]}" "$1"
}

atspi() {
    "$(dirname "${BASH_SOURCE[0]}")/atspi.py" "$@"
}
