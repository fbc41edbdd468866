#!/usr/bin/env bash
# The real program on a private Xvfb server with a window manager (openbox): the context menus
# open once for each way of asking. The X server turns the Menu key into a context menu request
# of its own besides the key itself, so a program that also acts on the key would open two
# menus. After Create the grid has the focus: the Menu key, Shift+F10 and a right-click each open
# one menu, which Escape closes; so do the Menu key and Shift+F10 in the column field.
#   xvfb-menus.sh PROGRAM X11CLOSE
set -uo pipefail
program=$1
closer=$2
title="Квелт 2. Зорвелин"

# start_desktop, start_program, window_of.
source "$(dirname "$0")/xvfb-windows.sh"

start_desktop 1024x768 || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
start_program "$program"
main=$(window_of "$app" "$title" 60)
[ -n "$main" ] || { echo "FAIL: the window never mapped"; cat "$work/app.log"; exit 1; }
xdotool windowactivate --sync "$main"

failed=0
# The program's visible windows, its menus among them, once they have settled.
shown() {
  local last="" now
  for _ in $(seq 40); do
    sleep 0.1
    now=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l)
    [ "$now" = "$last" ] && break
    last=$now
  done
  echo "$now"
}
# expect_one_menu WHERE HOW COMMAND...: COMMAND opens exactly one menu, and Escape closes it.
expect_one_menu() {
  local where=$1 how=$2
  shift 2
  "$@"
  local open
  open=$(shown)
  [ "$open" -eq 2 ] || { echo "FAIL ($where, $how): $((open - 1)) menus open"; failed=1; }
  xdotool key Escape
  [ "$(shown)" -eq 1 ] || { echo "FAIL ($where, $how): a menu stayed open"; failed=1; }
}

# The column field has the focus at start.
expect_one_menu "column field" "Menu key" xdotool key Menu
expect_one_menu "column field" "Shift+F10" xdotool key shift+F10
# Create a 3 x 3 grid, which takes the focus.
for k in 3 Tab 3 Tab space; do xdotool key --delay 30 "$k"; done
sleep 0.3
expect_one_menu grid "Menu key" xdotool key Menu
expect_one_menu grid "Shift+F10" xdotool key shift+F10
# A right-click on the grid's middle cell: the grid starts 8 pixels from the window's left and
# 48 from its top, and a cell is 32 x 26.
expect_one_menu grid "right-click" xdotool mousemove --window "$main" 56 87 click 3

"$closer" "$title" 20
wait "$app"
status=$?
[ "$status" -eq 0 ] || { echo "FAIL: the program ended with $status"; failed=1; }
[ -s "$work/app.log" ] && { echo "FAIL: the program printed:"; cat "$work/app.log"; failed=1; }
[ "$failed" -eq 0 ] && echo "PASS"
exit "$failed"
