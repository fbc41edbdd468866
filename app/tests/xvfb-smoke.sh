#!/usr/bin/env bash
# Starts the real program on a private Xvfb server, waits for its window to map, closes it as a
# user would, and expects the program to end by itself with exit code 0.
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
"$closer" "$title" 20 || { echo "the window never mapped"; cat "$work/app.log"; exit 1; }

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
