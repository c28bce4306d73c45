#!/usr/bin/env bash
# The test command hung up in its test stage, as a closed terminal or a dropped SSH
# connection hangs up its job: the build folder's lock is free at once, and the X server
# the command started for its tests ends with it (an X server takes a hangup as a reset, and
# one left running with the lock's descriptor held build/ locked for ever). The test command
# is the project's own, in a folder of its own beside stand-ins for the setup, cmake and
# ctest (which tests until it is stopped); the X server is the real one.
# Usage: test-hangup-test.sh <source folder>
set -u
source=$1
work=$(mktemp -d)
session=
# What is left running in the command's session.
. "$(dirname "$0")/session.sh"
cleanup() {
  left "$session" | while read -r pid _; do kill -KILL "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

tree=$work/tree marks=$work/marks
mkdir -p "$tree/scripts" "$work/bin" "$marks"
cp "$source/scripts/test.sh" "$source/scripts/lock.sh" "$source/scripts/keeper.c" "$tree/scripts/"
printf '#!/bin/sh\nexit 0\n' >"$tree/scripts/setup.sh"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/cmake"
cat >"$work/bin/ctest" <<'STUB'
#!/bin/sh
# Says the display it was given and whether it holds the build folder's lock, then tests on.
ls -l /proc/$$/fd | grep -q mw-build-lock && touch "$MARKS/held"
echo "$DISPLAY" >"$MARKS/display.new" && mv "$MARKS/display.new" "$MARKS/display"
exec sleep 600
STUB
chmod +x "$tree/scripts/"*.sh "$work/bin/"*
export PATH="$work/bin:$PATH" MARKS="$marks"

# Its own session and process group, at the signals' defaults, as a terminal starts it.
MW_TEST_QUICK=1 setsid "$tree/scripts/test.sh" </dev/null >"$work/out" 2>"$work/err" &
command=$! session=$!
for _ in $(seq 1200); do [ -s "$marks/display" ] && break; sleep 0.05; done
[ -s "$marks/display" ] || fail "the tests never started: $(cat "$work/err")"
[ -e "$marks/held" ] && fail "the tests were started holding the build folder's lock"
left "$session" | grep -q ' Xvfb$' || fail "no X server for the tests: $(left "$session")"

kill -HUP -- "-$command"
{ wait "$command"; } 2>/dev/null
status=$?
[ "$status" = 129 ] || fail "the hung-up command ended $status, not by its hangup"
flock -n "$tree/build/.mw-build-lock" true || fail "build/ is still locked after the command ended: $(left "$session")"
for _ in $(seq 200); do [ -z "$(left "$session")" ] && break; sleep 0.05; done
[ -z "$(left "$session")" ] || fail "outlived the command: $(left "$session" | tr '\n' ' ')"
echo "a hung-up test command leaves build/ free and its X server gone"
