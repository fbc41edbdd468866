#!/usr/bin/env bash
# Starts the real program on a private Xvfb server, waits for its window to map, looks at the icon
# it gives the window manager, closes it as a user would, and expects the program to end by itself
# with exit code 0.
#   xvfb-smoke.sh PROGRAM X11CLOSE
set -uo pipefail
program=$1
closer=$2
title="Квелт 2. Зорвелин"

work=$(mktemp -d)
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# -noreset: a client connecting while the server resets (after its last client left) is refused.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
  3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(cat "$work/display")"
unset QT_QPA_PLATFORM

"$program" >"$work/app.log" 2>&1 &
app=$!
for _ in $(seq 200); do
  window=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "the window never mapped"; cat "$work/app.log"; exit 1; }

# The window's icon (_NET_WM_ICON: width, height, then that many ARGB pixels, for each size):
# the sizes of a title bar, a task bar and a task switcher, at scale 1 and 2. At each size the
# corners lie outside the icon's rounded square, and the middle is the diagonal's blue cell.
icon=$(xprop -id "$window" -notype -f _NET_WM_ICON 32c _NET_WM_ICON | sed 's/^[^=]*= //; s/,//g')
looked=$(awk -v blue=$((0x3f7fbf)) '
  function near(pixel, rgb,   i, a, b) {
    for (i = 0; i < 3; i++) {
      a = int(pixel / 2 ^ (8 * i)) % 256
      b = int(rgb / 2 ^ (8 * i)) % 256
      if (a - b > 24 || b - a > 24) return 0
    }
    return int(pixel / 2 ^ 24) == 255
  }
  {
    i = 1
    while (i < NF) {
      w = $i; h = $(i + 1); p = i + 2
      corner = $p; middle = $(p + int(h / 2) * w + int(w / 2))
      print w "x" h ((int(corner / 2 ^ 24) == 0 && near(middle, blue)) ? "" : " (wrong)")
      i = p + w * h
    }
  }' <<<"$icon" | sort -n | paste -s -d ' ')
echo "window icon: $looked"
[ "$looked" = "16x16 22x22 32x32 48x48 64x64 128x128" ] ||
  { echo "the window's icon is not the program's at each size"; exit 1; }

"$closer" "$title" 20 || { echo "could not close the window"; cat "$work/app.log"; exit 1; }

for _ in $(seq 200); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
if kill -0 "$app" 2>/dev/null; then
  echo "the program did not end after its window was closed"
  exit 1
fi
wait "$app"
rc=$?
app=""
cat "$work/app.log"
echo "program exit code: $rc"
[ "$rc" -eq 0 ]
