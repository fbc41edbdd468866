# Starting the real program on a private Xvfb server with a window manager, finding its windows
# and where their frames lie; sourced by the tests that run it under Xvfb and openbox.

# A folder for the logs, and the processes started (pids), all ended when the script exits.
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

# start_desktop SCREEN: Xvfb with a screen of SCREEN (WIDTHxHEIGHT) pixels, DISPLAY naming it,
# and openbox on it, once it manages windows. Sets xvfb and wm to their process ids; fails where
# the server does not start (its log is in $work/xvfb.log).
start_desktop() {
  # -noreset: by default the server resets whenever its last client leaves, and a client
  # connecting during the reset is refused.
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset \
    3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  pids+=("$xvfb")
  for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || return 1
  export DISPLAY=":$(cat "$work/display")"
  rm -f "$work/display"
  # Once the server answers: openbox gives up at once on a display it cannot open.
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1 && break
    sleep 0.05
  done

  openbox --sm-disable >"$work/wm.log" 2>&1 &
  wm=$!
  pids+=("$wm")
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' && break
    sleep 0.05
  done
}

# keys KEY...: each key pressed and let go in turn, to the window with the focus.
keys() { for k in "$@"; do xdotool key --delay 20 "$k"; done; }

# expect_grid WHAT TEXT: after Ctrl+A and Ctrl+C on the grid, the clipboard holds TEXT (printf's
# escapes) within a few seconds. Reports through the caller's fail.
expect_grid() {
  printf -- "$2" >"$work/wanted"
  keys ctrl+a ctrl+c
  for _ in $(seq 50); do
    xclip -o -selection clipboard >"$work/copied" 2>/dev/null && cmp -s "$work/wanted" "$work/copied" &&
      return
    sleep 0.1
  done
  fail "$1: the grid copies $(od -An -c "$work/copied" | tr -s ' \n' ' '), not $(od -An -c "$work/wanted" | tr -s ' \n' ' ')"
}

# start_program PROGRAM [SCALE]: PROGRAM on the X server, at Qt's scale SCALE where one is
# given, printing into $work/app.log. Sets app to its process id.
start_program() {
  local with=(XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb)
  [ -n "${2:-}" ] && with+=(QT_SCALE_FACTOR="$2")
  mkdir -p -m 700 "$work/runtime"
  env "${with[@]}" "$1" >"$work/app.log" 2>&1 &
  app=$!
  pids+=("$app")
}

# open_main_window PROGRAM SCREEN SCALE TITLE: a desktop of SCREEN pixels with PROGRAM on it at
# SCALE, and main set to the id of its window TITLE once that maps. Reports through the caller's
# fail and stops what it started where the server does not start or the window never maps.
open_main_window() {
  start_desktop "$2" || { fail "Xvfb did not start"; cat "$work/xvfb.log"; return 1; }
  start_program "$1" "$3"
  main=$(window_of "$app" "$4" 60)
  if [ -z "$main" ]; then
    fail "the window never mapped"
    cat "$work/app.log"
    kill "$app" "$wm" "$xvfb"
    return 1
  fi
}

# close_program CLOSER TITLE: closes the program's window TITLE as a user would and expects the
# program to end by itself with exit code 0 and nothing printed, then stops openbox and Xvfb.
# Reports through the caller's fail.
close_program() {
  "$1" "$2" 10 >/dev/null || fail "could not ask the window to close"
  for _ in $(seq 200); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
  if kill -0 "$app" 2>/dev/null; then
    fail "the program did not end after its window was closed"
    kill "$app"
  fi
  wait "$app"
  local rc=$?
  [ "$rc" -eq 0 ] || fail "program exit code $rc"
  [ -s "$work/app.log" ] && { fail "the program printed:"; cat "$work/app.log"; }
  kill "$wm" "$xvfb" 2>/dev/null
  wait "$wm" "$xvfb" 2>/dev/null
}

# gone WINDOW: waits up to five seconds for WINDOW to be hidden or destroyed; fails if it stays.
gone() {
  for _ in $(seq 100); do
    xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 0
    sleep 0.05
  done
  return 1
}

# The id of a visible window of process $1 titled $2, waiting up to $3 seconds. By its
# _NET_WM_NAME, read in UTF-8, which the program sets in every locale (WM_NAME, which xdotool's
# --name also reads, holds the Cyrillic title only in a UTF-8 locale).
window_of() {
  local deadline=$((SECONDS + $3)) w
  while [ "$SECONDS" -lt "$deadline" ]; do
    for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
      [ "$(LC_ALL=C.UTF-8 xprop -id "$w" -notype _NET_WM_NAME)" = "_NET_WM_NAME = \"$2\"" ] &&
        { echo "$w"; return; }
    done
    sleep 0.1
  done
}

# A window's frame on the screen, in the server's pixels: "x y width height".
frame_of() {
  local geometry extents
  geometry=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^ +Width:/ {w=$NF} /^ +Height:/ {h=$NF} END {print x, y, w, h}')
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ',')
  [ -n "$extents" ] || extents="0 0 0 0"
  read -r x y w h <<<"$geometry"
  read -r left right top bottom <<<"$extents"
  echo $((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))
}

# Waits until a window's frame has not changed for a few looks in a row, then prints it.
settled_frame_of() {
  local last="" same=0 now
  for _ in $(seq 100); do
    now=$(frame_of "$1")
    if [ "$now" = "$last" ]; then
      same=$((same + 1))
      [ "$same" -ge 4 ] && break
    else
      same=0
      last=$now
    fi
    sleep 0.05
  done
  echo "$last"
}
