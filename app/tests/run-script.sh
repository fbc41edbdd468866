#!/usr/bin/env bash
# scripts/run in a copy of the tree whose installing and building do nothing and whose program
# writes down what it was given: each argument reaches the program as it was, spaces and all.
#   run-script.sh SOURCE_DIR
set -uo pipefail
source=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree/scripts" "$work/tree/build-release/app" "$work/bin"
cp "$source/scripts/run" "$work/tree/scripts/run"
printf '#!/bin/sh\nexit 0\n' >"$work/tree/scripts/install-deps"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/cmake"
cat >"$work/tree/build-release/app/kvelt2" <<'PROGRAM'
#!/bin/sh
for argument in "$@"; do printf '%s\n' "$argument"; done >"$(dirname "$0")/given"
PROGRAM
chmod +x "$work/tree/scripts/run" "$work/tree/scripts/install-deps" "$work/bin/cmake" \
  "$work/tree/build-release/app/kvelt2"

if ! DISPLAY=:0 PATH="$work/bin:$PATH" "$work/tree/scripts/run" --scale 2 "my class.tsv"; then
  echo "FAIL: scripts/run did not end well" >&2
  exit 1
fi
expected=$'--scale\n2\nmy class.tsv'
given=$(cat "$work/tree/build-release/app/given" 2>/dev/null)
if [ "$given" != "$expected" ]; then
  echo "FAIL: the program was given $(printf '%q' "$given"), not $(printf '%q' "$expected")" >&2
  exit 1
fi
echo "scripts/run passes its arguments on"
