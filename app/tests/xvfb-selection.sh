#!/usr/bin/env bash
# The real program on a private Xvfb server with a window manager (openbox): a block of cells
# held in the desktop's selection (PRIMARY), as another program leaves it when its text is
# selected, pasted with the middle button into an open cell editor. The block spreads over the
# cells from the editor's cell, and one Ctrl+Z takes all of it back; one number pastes into the
# editor's line as any text does. The grid is read back as a user would copy it: Ctrl+A, Ctrl+C,
# and what the clipboard (CLIPBOARD) then holds.
#   xvfb-selection.sh PROGRAM X11CLOSE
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

# click_cell COLUMN ROW [BUTTON]: the grid starts 8 pixels from the window's left and 48 from its
# top, and a cell is 32 x 26.
click_cell() {
  xdotool mousemove --window "$main" $((8 + 32 * $1 + 16)) $((48 + 26 * $2 + 13)) click "${3:-1}"
  sleep 0.1
}

# hold_selection TEXT: TEXT in the selection, owned by xclip for as long as it runs (or until the
# next one takes it), once the server has it.
hold_selection() {
  printf '%s' "$1" | xclip -selection primary -quiet >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do
    [ "$(xclip -o -selection primary 2>/dev/null)" = "$(printf '%s' "$1")" ] && break
    sleep 0.1
  done
}

# middle_click_in_editor COLUMN ROW: the cell's editor, opened with F2, then the middle button
# in it.
middle_click_in_editor() {
  click_cell "$1" "$2"
  keys F2
  sleep 0.2
  click_cell "$1" "$2" 2
}

open_main_window "$program" 1024x768 1 "$title" || exit 1
xdotool windowactivate --sync "$main"
# A 3 x 3 grid, which takes the focus; 9 in its top-left cell and 7 in its bottom-right one.
keys 3 Tab 3 Tab space
sleep 0.3
click_cell 0 0
keys 9 Return
click_cell 2 2
keys 7 Return
expect_grid "before the paste" '9\t\t\n\t\t\n\t\t7\n'

# Two rows of two cells in the selection, pasted into the middle cell's editor.
hold_selection $'1\t2\n3\t4\n'
middle_click_in_editor 1 1
expect_grid "after the middle button in the editor" '9\t\t\n\t1\t2\n\t3\t4\n'
keys ctrl+z
expect_grid "after one Ctrl+Z" '9\t\t\n\t\t\n\t\t7\n'

# One number in the selection is no block: the middle button pastes it into the editor's line,
# and Return writes it to that one cell.
hold_selection 58
middle_click_in_editor 0 1
keys Return
expect_grid "after the middle button pasted one number" '9\t\t\n58\t\t\n\t\t7\n'

close_program "$closer" "$title"
[ "$failed" -eq 0 ] && echo "PASS"
exit "$failed"
