#!/usr/bin/env bash
# Sets up, builds and runs the game in the desktop host (a window). Arguments are passed
# on to the host (for example --headless --frames 300). MW_JOBS sets how many compile
# jobs run at once (default: one per core).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
. scripts/lock.sh

JOBS=${MW_JOBS:-$(nproc)}

# A game started here plays on build/playerdata, which its host holds for as long as it
# plays (a second host there would save over its play): a second run command takes its
# turn, saying so, and builds and plays once that game has ended. The run command takes
# build/.mw-play-lock first, and its game keeps it. A run given --data plays on a folder
# of its own, beside any game.
data_given=0
for word in "$@"; do [ "$word" = --data ] && data_given=1; done
if [ "$data_given" = 0 ]; then
  mkdir -p build
  exec {play_lock}>>build/.mw-play-lock
  MW_HELD+=("$play_lock")
  if ! flock -n "$play_lock"; then
    echo "scripts/run.sh: waiting for the game another run command started on build/playerdata to end (--data <folder> plays another beside it)" >&2
    flock "$play_lock"
  fi
fi

# Configured as scripts/test.sh configures build/, so that the test command afterwards
# reuses everything built here; but only what the game needs is built: the host, the
# game module (and the libraries they link) and the placeholder title's generator. The
# tests and benchmarks are left for the test command.
hold_build build
build_lock=$held
unheld cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMW_WERROR=ON -DMW_TEST_PER_SUITE=ON >/dev/null
unheld cmake --build build -j "$JOBS" --target mwhost fieldtrip mw_titlegen

# The device's art, sound and video are not part of the project: the game runs on a
# placeholder title folder written from the manifest of every asset it loads, remade
# whenever a manifest file or the generator is newer than it. A game this command started
# holds the title (shared, in build/.placeholder-lock) for as long as it plays: the title
# is never remade under it.
manifest=game/data/placeholder.manifest
folder=build/placeholder
exec {title_lock}>>build/.placeholder-lock
MW_HELD+=("$title_lock")
stale=0
[ -f "$folder/.stamp" ] || stale=1
for part in game/data/*.manifest build/tools/mw_titlegen; do
  [ "$part" -nt "$folder/.stamp" ] && stale=1
done
if [ "$stale" = 1 ]; then
  if ! flock -n "$title_lock"; then
    echo "scripts/run.sh: $folder is out of date, and a game started here is playing it: close that game first" >&2
    exit 1
  fi
  rm -rf "$folder"
  unheld ./build/tools/mw_titlegen "$manifest" "$folder"
  touch "$folder/.stamp"
fi
flock -s "$title_lock"
let_go "$build_lock"

mkdir -p build/playerdata
exec ./build/host/mwhost --module build/game/libfieldtrip.so --title "$folder/Title" \
  --shared-audio "$folder/Shared" --data build/playerdata "$@"
