#!/usr/bin/env bash
# The «Ход решения» window of the real program on a private Xvfb server with a window manager
# (openbox). After a result, F9 opens it: a window of its own that belongs to the main window
# (WM_TRANSIENT_FOR), has the keyboard, lies on the screen and, where the screen has room, stands
# beside the main window instead of over it. Escape closes it, and the program still ends with exit
# code 0 and nothing printed.
#   xvfb-trace.sh PROGRAM X11CLOSE
set -uo pipefail
program=$1
closer=$2
title="Квелт 2. Зорвелин"
trace_title="Ход решения"

failed=0
fail() {
  echo "FAIL ($case): $*"
  failed=1
}

# open_main_window, start_desktop, start_program, close_program, gone, window_of, settled_frame_of,
# keys.
source "$(dirname "$0")/xvfb-windows.sh"


# run_case NAME SCREEN SCALE BESIDE: BESIDE "yes" when the screen has room for both windows.
run_case() {
  case=$1
  local screen=$2 scale=$3 beside=$4
  local screen_w=${screen%x*} screen_h=${screen#*x}
  echo "== $case: $screen at scale $scale"

  local xvfb wm app main
  open_main_window "$program" "$screen" "$scale" "$title" || return
  xdotool windowactivate --sync "$main"
  # A 3 x 3 matrix and the secondary diagonal's largest element (the list's second task).
  keys 3 Tab 3 Tab space
  sleep 0.3
  keys 5 Tab 1 Tab 7 Tab 4 Tab 9 Tab 0 Tab 1 Tab 8 Tab 6 Return
  keys ctrl+Tab Tab Down Down Tab space
  sleep 0.3

  keys F9
  local trace
  trace=$(window_of "$app" "$trace_title" 30)
  if [ -z "$trace" ]; then
    fail "F9 opened no trace window"
  else
    local owner
    owner=$(xprop -id "$trace" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
    [ -n "$owner" ] && [ $((owner)) -eq "$main" ] ||
      fail "the trace window is transient for ${owner:-nothing}, not for the main window"
    read -r tx ty tw th <<<"$(settled_frame_of "$trace")"
    read -r mx my mw mh <<<"$(settled_frame_of "$main")"
    echo "trace frame: $tx,$ty ${tw}x$th; main window frame: $mx,$my ${mw}x$mh"
    [ "$tx" -ge 0 ] && [ "$ty" -ge 0 ] && [ $((tx + tw)) -le "$screen_w" ] &&
      [ $((ty + th)) -le "$screen_h" ] || fail "the trace window reaches past the screen"
    if [ "$beside" = yes ] && [ $((tx + tw)) -gt "$mx" ] && [ "$tx" -lt $((mx + mw)) ] &&
      [ $((ty + th)) -gt "$my" ] && [ "$ty" -lt $((my + mh)) ]; then
      fail "the trace window covers the main window"
    fi
    for _ in $(seq 50); do [ "$(xdotool getactivewindow)" = "$trace" ] && break; sleep 0.05; done
    [ "$(xdotool getactivewindow)" = "$trace" ] || fail "the trace window does not have the keyboard"
    keys Down Down Escape
    gone "$trace" || fail "Escape did not close the trace window"
  fi

  close_program "$closer" "$title"
}

run_case "beside the window" 1280x1024 1 yes
run_case "scale 2, small screen" 1280x1024 2 no
run_case "scale 1.5, 800 x 600" 800x600 1.5 no
exit $failed
