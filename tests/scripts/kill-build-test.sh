#!/usr/bin/env bash
# The run command and the test command started with no terminal (a CI job, a script) and
# killed, their shell alone, by SIGKILL or SIGTERM in their build stage, and the test command
# so in its test stage: everything the command started ends, and build/ stays locked until
# it has, so that the next run command waits for it or finds nothing of it running. Before,
# cmake (which holds back a SIGTERM until its Ninja ends), Ninja and the build step, or the
# tests (ctest dies of a SIGTERM leaving them), went on in a build/ already free, and the
# next command built beside them.
# The commands are the project's own, in a folder of their own beside a stand-in project
# built and tested by the real cmake, Ninja and ctest, and the real X server. The first
# command's build step, or its test, runs until it is stopped; each step marks itself, and
# what else of build/ was running as it started.
# Usage: kill-build-test.sh <source folder>
set -u
source=$1
work=$(mktemp -d)
. "$(dirname "$0")/session.sh"
sessions=()
cleanup() {
  local s
  for s in "${sessions[@]}"; do
    left "$s" | while read -r pid _; do kill -KILL "$pid" 2>/dev/null; done
  done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

tree=$work/tree marks=$work/marks
mkdir -p "$tree/scripts" "$tree/game/data" "$tree/build/tools" "$tree/build/host" "$marks"
cp "$source/scripts/run.sh" "$source/scripts/test.sh" "$source/scripts/lock.sh" "$source/scripts/keeper.c" \
  "$tree/scripts/"
printf '#!/bin/sh\nexit 0\n' >"$tree/scripts/setup.sh"
printf 'sound A ms=10\n' >"$tree/game/data/placeholder.manifest"
printf '#!/bin/sh\nmkdir -p "$2"\n' >"$tree/build/tools/mw_titlegen"
printf '#!/bin/sh\nexit 0\n' >"$tree/build/host/mwhost"
cat >"$tree/CMakeLists.txt" <<'PROJECT'
cmake_minimum_required(VERSION 3.16)
project(stand_in NONE)
add_custom_target(mwhost ALL COMMAND bash ${CMAKE_SOURCE_DIR}/step.sh build)
add_custom_target(fieldtrip)
add_custom_target(mw_titlegen)
enable_testing()
add_test(NAME step COMMAND bash ${CMAKE_SOURCE_DIR}/step.sh test)
PROJECT
cat >"$tree/step.sh" <<'STEP'
# step.sh build|test: marks itself, and any other step or second Ninja of this build folder
# running as it starts; then, when HOLD names its kind, runs until stopped.
folder=$(pwd -P)
for mark in "$MARKS"/step.*; do
  [ -e "$mark" ] && kill -0 "${mark##*.}" 2>/dev/null && touch "$MARKS/overlap.step"
done
ninjas=0
for comm in /proc/[0-9]*/comm; do
  read -r name 2>/dev/null <"$comm" && [ "$name" = ninja ] || continue
  [ "$(readlink "${comm%/comm}/cwd")" = "$folder" ] && ninjas=$((ninjas + 1))
done
[ "$ninjas" -gt 1 ] && touch "$MARKS/overlap.ninja"
touch "$MARKS/step.$$" "$MARKS/$1.$$"
[ "${HOLD:-}" = "$1" ] && sleep 600
exit 0
STEP
chmod +x "$tree/scripts/"*.sh "$tree/build/tools/mw_titlegen" "$tree/build/host/mwhost"
export MARKS="$marks" MW_TEST_QUICK=1

rows=(
  "run build KILL" "run build TERM"
  "test build KILL" "test build TERM"
  "test test KILL" "test test TERM"
)
for row in "${rows[@]}"; do
  read -r command stage signal <<<"$row"
  what="the $command command killed by SIG$signal in its $stage stage"
  rm -f "$marks"/*
  HOLD=$stage setsid "$tree/scripts/$command.sh" </dev/null >"$work/first.out" 2>"$work/first.err" &
  first=$! session=$!
  sessions+=("$session")
  for _ in $(seq 1200); do ls "$marks" | grep -q "^$stage\." && break; sleep 0.05; done
  ls "$marks" | grep -q "^$stage\." || fail "$what: it never reached its $stage step: $(cat "$work/first.err")"
  kill -"$signal" "$first"
  wait "$first" 2>/dev/null
  status=$?
  [ "$status" = $((128 + $(kill -l "$signal"))) ] || fail "$what: it ended $status, not by its signal"

  # The next run command, at once: it waits for what is left of the first, or finds nothing.
  setsid "$tree/scripts/run.sh" </dev/null >"$work/next.out" 2>"$work/next.err" &
  next=$!
  sessions+=("$next")
  wait "$next" || fail "$what: the next run command ended $?: $(cat "$work/next.err")"
  [ "$(ls "$marks" | grep -c '^build\.')" = 2 ] ||
    fail "$what: the next run command did not build: $(ls "$marks")"
  [ ! -e "$marks/overlap.ninja" ] || fail "$what: two Ninjas built in build/ at once"
  [ ! -e "$marks/overlap.step" ] || fail "$what: the next run command built while the first's $stage step still ran"
  [ -z "$(left "$session")" ] || fail "$what: outlived the command: $(left "$session" | tr '\n' ' ')"
  echo "$what: nothing of it left, and the next run command built alone"
done
