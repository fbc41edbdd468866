#!/usr/bin/env bash
# Runs a window test with accessibility active in the process: on a private Xvfb server, inside
# a D-Bus session of its own with the AT-SPI bus started, so that the toolkit's bridge turns
# accessibility on. The test installs its own update handler, so nothing reaches the bus.
#   speech-run.sh TEST BUS_CONFIG
set -euo pipefail
test=$1
work=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/run" "$work/services" "$work/home"
chmod 700 "$work/run"
cp /usr/share/dbus-1/services/org.a11y.Bus.service "$work/services/"
sed "s|@SERVICES@|$work/services|" "$2" >"$work/bus.conf"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" \
  2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; exit 1; }

unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS WAYLAND_DISPLAY
export DISPLAY=":$(cat "$work/display")" HOME=$work/home XDG_RUNTIME_DIR=$work/run
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# The launcher puts the bus's socket under XDG_RUNTIME_DIR and its address on the display.
dbus-run-session --config-file="$work/bus.conf" -- bash -c '
  dbus-update-activation-environment DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR"
  timeout 30 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress >/dev/null
  exec "$0"' "$test" 2> >(grep -v "Failed to set fd limit" >&2)
