#!/usr/bin/env bash
# Runs one accessibility test (a Python script beside this one) on the real program, inside a
# D-Bus session of its own, with a private home and runtime folder, so that its buses, Orca's
# settings and speech-dispatcher's socket are its own even when other runs go on beside it.
#   a11y-run.sh TEST.py PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
test=$1
program=$2

work=$(mktemp -d)
trap '[ -n "${A11Y_KEEP:-}" ] && echo "kept $work" || rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/run" "$work/services"
chmod 700 "$work/run"
cp /usr/share/dbus-1/services/org.a11y.Bus.service "$work/services/"
sed "s|@SERVICES@|$work/services|" "$here/bus.conf" >"$work/bus.conf"
export HOME=$work/home XDG_RUNTIME_DIR=$work/run
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY
# Orca's own words are matched in English, whatever the desktop's language.
export LC_ALL=C.UTF-8 LANGUAGE=
# The distribution's Python, which has the AT-SPI bindings and Orca, whatever else is on PATH.
status=0
dbus-run-session --config-file="$work/bus.conf" -- \
  /usr/bin/python3 "$here/$test" "$program" "$work" || status=$?
if [ "$status" -ne 0 ]; then
  for log in "$work"/*.log; do
    echo "----- $(basename "$log")"
    case $log in
      */orca.log) grep -a 'SPEECH OUTPUT' "$log" | tail -n 80 ;;
      *) tail -n 30 "$log" ;;
    esac
  done
fi
exit "$status"
