#!/usr/bin/env bash
# The real program started from the command line on a private Xvfb server with a window manager
# (openbox): --variant 17 --cols 3 --rows 3 opens the window with the grid created and the
# variant's numbers in it, the same numbers as the grid's menu and --answers give (the table
# below is variant 17 of 3 x 3 in -99..99); --scale 2 opens it twice as large. The grid is read
# back as a user would copy it: Ctrl+A, Ctrl+C, and what the clipboard then holds.
#   xvfb-variant.sh PROGRAM X11CLOSE
set -uo pipefail
program=$1
closer=$2
title="Квелт 2. Зорвелин"

failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

# open_main_window, start_desktop, start_program, close_program, window_of, keys, expect_grid.
source "$(dirname "$0")/xvfb-windows.sh"

# The program with its options, as one command for the helpers: exec keeps its process.
started_with() {
  printf '#!/bin/sh\nexec "%s" %s\n' "$program" "$*" >"$work/with-options"
  chmod +x "$work/with-options"
}

widths=()
for scale in 1 2; do
  started_with --variant 17 --cols 3 --rows 3 --scale "$scale"
  open_main_window "$work/with-options" 1600x1200 "" "$title" || exit 1
  xdotool windowactivate --sync "$main"
  sleep 0.3
  expect_grid "--variant 17 at scale $scale" '-36\t12\t-82\n-22\t-23\t-98\n-62\t97\t-60\n'
  widths+=("$(xwininfo -id "$main" | awk '/^ +Width:/ {print $NF}')")
  close_program "$closer" "$title"
done
[ "${widths[1]}" -eq $((2 * widths[0])) ] ||
  fail "at --scale 2 the window is ${widths[1]} pixels wide, at 1 ${widths[0]}"

[ "$failed" -eq 0 ] && echo "PASS"
exit "$failed"
