#!/usr/bin/env bash
# Runs a GUI test program in a virtual X server of its own with a window manager, so that
# keys typed and focus moved by one test never reach a test running beside it. Without the
# server or the window manager the program runs as it is, and tests that need them skip.
set -u
if ! command -v Xvfb >/dev/null || ! command -v openbox >/dev/null; then
    exec "$@"
fi
work=$(mktemp -d)
trap 'kill "$wm" "$server" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
wm=
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
if ! [ -s "$work/display" ]; then
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(tr -d '\n' <"$work/display")"
unset WAYLAND_DISPLAY
export GDK_BACKEND=x11 NO_AT_BRIDGE=1
openbox --sm-disable >"$work/wm.log" 2>&1 &
wm=$!
# The manager is ready once it names its check window on the root.
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done
"$@"
