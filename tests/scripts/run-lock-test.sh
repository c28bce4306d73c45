#!/usr/bin/env bash
# Two run commands at once, as two terminals start them: the second waits while the first
# builds in build/ (two Ninjas in one folder break each other's files), waits while a game
# the first started plays on build/playerdata, and, playing beside it on a folder of its
# own, refuses to remake a title that game is playing, rather than remove it under the game. The run command is the project's own, in a folder of its own beside stand-ins for
# what it starts: the setup, cmake (which can be held inside its build) and the host (which
# can play on); the title generator is the real one.
# Usage: run-lock-test.sh <source folder> <mw_titlegen>
set -u
source=$1
titlegen=$2
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# Waits up to a minute for a mark to be made (building, playing).
marked() { for _ in $(seq 1200); do ls "$marks" | grep -q "$1" && return 0; sleep 0.05; done; return 1; }

tree=$work/tree marks=$work/marks
mkdir -p "$tree/scripts" "$tree/game/data" "$tree/build/tools" "$tree/build/host" "$work/bin" "$marks"
cp "$source/scripts/run.sh" "$source/scripts/lock.sh" "$source/scripts/keeper.c" "$tree/scripts/"
printf '#!/bin/sh\nexit 0\n' >"$tree/scripts/setup.sh"
printf 'sound A ms=10\n' >"$tree/game/data/placeholder.manifest"
ln -s "$titlegen" "$tree/build/tools/mw_titlegen"
cat >"$work/bin/cmake" <<'STUB'
#!/bin/sh
# Only the build is marked, and held while the hold file is there.
case "$*" in *--build*) ;; *) exit 0 ;; esac
touch "$MARKS/building.$$"
while [ -e "$MARKS/hold" ]; do sleep 0.05; done
exit 0
STUB
cat >"$tree/build/host/mwhost" <<'STUB'
#!/bin/sh
# Plays while the play file is there, or on with PLAY_ON; marked with what it was given.
echo "$*" >"$MARKS/playing.$$"
[ -n "${PLAY_ON:-}" ] && exec sleep 600
while [ -e "$MARKS/play" ]; do sleep 0.05; done
exit 0
STUB
chmod +x "$tree/scripts/"*.sh "$work/bin/cmake" "$tree/build/host/mwhost"
export PATH="$work/bin:$PATH" MARKS="$marks"
run=$tree/scripts/run.sh

# One build at a time: the second (a game beside the first's) waits, says so, and builds
# once the first has done.
touch "$marks/hold"
"$run" >"$work/a.out" 2>"$work/a.err" & a=$!; pids+=("$a")
marked building || fail "the first run never built: $(cat "$work/a.err")"
"$run" --data "$work/beside" >"$work/b.out" 2>"$work/b.err" & b=$!; pids+=("$b")
for _ in $(seq 1200); do grep -q waiting "$work/b.err" && break; sleep 0.05; done
grep -qx "scripts/run.sh: waiting for another run or test command using build/" "$work/b.err" ||
  fail "the second run did not say it waits: $(cat "$work/b.err")"
sleep 0.5
[ "$(ls "$marks" | grep -c building)" = 1 ] || fail "the second run built while the first did"
rm "$marks/hold"
wait "$a" || fail "the first run ended $?: $(cat "$work/a.err")"
wait "$b" || fail "the second run ended $?: $(cat "$work/b.err")"
[ "$(ls "$marks" | grep -c building)" = 2 ] || fail "the second run did not build after the first"
rm -f "$marks"/*

# Two games half a second apart: the host of the first holds build/playerdata, so the
# second says it waits for that game and plays once it has ended; a run given a --data
# folder of its own plays beside it at once.
touch "$marks/play"
"$run" --headless >"$work/f.out" 2>"$work/f.err" & f=$!; pids+=("$f")
marked playing || fail "the first game never played: $(cat "$work/f.err")"
sleep 0.5
"$run" --headless >"$work/g.out" 2>"$work/g.err" & g=$!; pids+=("$g")
for _ in $(seq 1200); do grep -q waiting "$work/g.err" && break; sleep 0.05; done
grep -qx "scripts/run.sh: waiting for the game another run command started on build/playerdata to end (--data <folder> plays another beside it)" "$work/g.err" ||
  fail "the second game did not say it waits: $(cat "$work/g.err")"
"$run" --headless --data "$work/beside" >"$work/h.out" 2>"$work/h.err" & h=$!; pids+=("$h")
for _ in $(seq 1200); do [ "$(ls "$marks" | grep -c playing)" = 2 ] && break; sleep 0.05; done
[ "$(ls "$marks" | grep -c playing)" = 2 ] || fail "the game beside did not play at once: $(cat "$work/h.err")"
grep -q -- "--data $work/beside\$" "$marks"/playing.* || fail "the game beside was not given its folder"
rm "$marks/play"
wait "$f" || fail "the first game ended $?: $(cat "$work/f.err")"
wait "$h" || fail "the game beside ended $?: $(cat "$work/h.err")"
wait "$g" || fail "the second game ended $?: $(cat "$work/g.err")"
[ "$(ls "$marks" | grep -c playing)" = 3 ] || fail "the second game did not play after the first"
rm -f "$marks"/*

# A game plays the title; the manifest changes (the title made before it); a second run
# beside it leaves that title alone.
PLAY_ON=1 "$run" >"$work/c.out" 2>"$work/c.err" & c=$!; pids+=("$c")
marked playing || fail "the first game never played: $(cat "$work/c.err")"
[ -f "$tree/build/placeholder/.stamp" ] || fail "no title was made"
touch -d '-1 minute' "$tree/build/placeholder/.stamp"
before=$(cd "$tree/build/placeholder" && find . -printf '%p %i %s %T@\n' | sort)
"$run" --data "$work/beside" >"$work/d.out" 2>"$work/d.err"
status=$?
[ "$status" = 1 ] || fail "a second run over a title in play ended $status: $(cat "$work/d.err")"
[ "$(cat "$work/d.err")" = "scripts/run.sh: build/placeholder is out of date, and a game started here is playing it: close that game first" ] ||
  fail "the refusal reads: $(cat "$work/d.err")"
after=$(cd "$tree/build/placeholder" 2>/dev/null && find . -printf '%p %i %s %T@\n' | sort)
[ "$before" = "$after" ] || fail "the title in play was touched"
[ "$(ls "$marks" | grep -c playing)" = 1 ] || fail "the refused run started a game"
# Once that game has gone, the title is remade.
kill -TERM "$c"
wait "$c" 2>/dev/null
"$run" >"$work/e.out" 2>"$work/e.err" || fail "the run after the game ended $?: $(cat "$work/e.err")"
[ "$tree/build/placeholder/.stamp" -nt "$tree/game/data/placeholder.manifest" ] || fail "the title was not remade"
echo "a second run waits for the first's build and game, and leaves the title a game plays alone"
