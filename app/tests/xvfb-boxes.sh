#!/usr/bin/env bash
# The real program on a private Xvfb server with a window manager (openbox), as a person meets it:
# where its window opens, and its error box. For each screen and scale it checks that the window
# opens at its stored place (192, 125) where it fits and is moved into the screen where it does
# not; it then presses Create with no column count, and checks that the error box belongs to the
# window (WM_TRANSIENT_FOR), lies on the screen, and cannot be minimised away from its window.
# Closing the window must end the program with exit code 0 and nothing printed.
#   xvfb-boxes.sh PROGRAM X11CLOSE
set -uo pipefail
program=$1
closer=$2
title="Квелт 2. Зорвелин"
box_title=$(basename "$program")

failed=0
fail() {
  echo "FAIL ($case): $*"
  failed=1
}

# open_main_window, start_desktop, start_program, close_program, gone, window_of, settled_frame_of.
source "$(dirname "$0")/xvfb-windows.sh"

iconic() { xprop -id "$1" WM_STATE | grep -q 'window state: Iconic'; }

# run_case NAME SCREEN SCALE EXPECTED_X EXPECTED_Y
# EXPECTED_Y "bottom" means: moved up just enough that the frame's bottom meets the screen's.
run_case() {
  case=$1
  local screen=$2 scale=$3 want_x=$4 want_y=$5
  local screen_w=${screen%x*} screen_h=${screen#*x}
  echo "== $case: $screen at scale $scale"

  local xvfb wm app main
  open_main_window "$program" "$screen" "$scale" "$title" || return

  read -r fx fy fw fh <<<"$(settled_frame_of "$main")"
  echo "window frame: $fx,$fy ${fw}x$fh"
  [ "$want_y" = "bottom" ] && want_y=$((screen_h - fh))
  # Qt rounds a frame of odd width to whole pixels of its own at scale 2: one pixel either way.
  [ "$fx" -eq "$want_x" ] || fail "window frame at x $fx, not $want_x"
  [ $((fy - want_y)) -le 1 ] && [ $((want_y - fy)) -le 1 ] || fail "window frame at y $fy, not $want_y"
  [ "$fx" -ge 0 ] && [ "$fy" -ge 0 ] && [ $((fx + fw)) -le "$screen_w" ] &&
    [ $((fy + fh)) -le "$screen_h" ] || fail "the window reaches past the screen"

  # Create with an empty column count: the error box.
  xdotool windowactivate --sync "$main"
  xdotool key Tab Tab space
  local box
  box=$(window_of "$app" "$box_title" 30)
  if [ -z "$box" ]; then
    fail "no error box"
  else
    local owner
    owner=$(xprop -id "$box" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
    [ -n "$owner" ] && [ $((owner)) -eq "$main" ] ||
      fail "the box is transient for ${owner:-nothing}, not for the window ($(printf 0x%x "$main"))"
    read -r bx by bw bh <<<"$(settled_frame_of "$box")"
    echo "box frame: $bx,$by ${bw}x$bh"
    [ "$bx" -ge 0 ] && [ "$by" -ge 0 ] && [ $((bx + bw)) -le "$screen_w" ] &&
      [ $((by + bh)) -le "$screen_h" ] || fail "the box reaches past the screen"
    local off_x=$((2 * bx + bw - screen_w)) off_y=$((2 * by + bh - screen_h))
    # The box is placed before its own frame is known; the window's frame stands in for it.
    [ "${off_x#-}" -le 4 ] && [ "${off_y#-}" -le 24 ] ||
      fail "the box is not centred on the screen (twice its offset: $off_x, $off_y)"

    # Minimising the box hides its window with it, and bringing the window back brings the box.
    xdotool windowminimize --sync "$box" 2>/dev/null || xdotool windowminimize "$box"
    sleep 0.3
    if iconic "$box" && ! iconic "$main"; then
      fail "the box was minimised away from its window"
    fi
    xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowactivate "$box"
    sleep 0.3
    iconic "$box" && fail "the box did not come back with its window"
    xdotool windowactivate --sync "$box"
    xdotool key Return
    gone "$box" || fail "Return did not close the box"
  fi

  close_program "$closer" "$title"
}

run_case "fits" 1024x768 1 192 125
run_case "scale 2, too tall" 1280x1024 2 384 bottom
exit $failed
