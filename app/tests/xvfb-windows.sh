# Finding the program's windows on an X server and where their frames lie; sourced by the tests
# that run the real program under Xvfb.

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
