#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build (warnings as errors), the
# sanitizer build (address + undefined), then each fuzz target briefly on its seeds, with
# its rate (scripts/fuzz-run.sh).
# Each suite binary is one ctest test here (all its cases in one process); configure a build
# without -DMW_TEST_PER_SUITE=ON to get one ctest test per case.
# Usage: scripts/test.sh            (everything)
#        MW_TEST_QUICK=1 scripts/test.sh   (normal build only)
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
. scripts/lock.sh

JOBS=${MW_JOBS:-$(nproc)}
FUZZ_RUNS=${MW_FUZZ_RUNS:-20000}
# Each stage ends with its time: wall, and the processor time of everything it ran.
TIMEFORMAT='== %0R s of wall time, %0U s user + %0S s system'

# Tests that open a real window need an X display; everything else is headless. The display
# is an Xvfb of this command's own, ended with it however it ends: the kernel sends it
# SIGTERM when this shell goes (kill -9 too), since a hangup alone would leave it running,
# an X server taking SIGHUP as a reset.
# Started by this shell itself, in the background (unheld waits for what it runs), so that
# its parent is the shell whose end it follows.
start_x() {
  local ready
  ready=$(mktemp -d)
  mkfifo "$ready/display"
  ( close_held; exec setpriv --pdeathsig TERM Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp ) \
    3>"$ready/display" 2>/dev/null &
  x_server=$!
  # Xvfb writes its display number once it takes connections; nothing, when it cannot start.
  if ! read -r x_display <"$ready/display" || [ -z "$x_display" ]; then
    rm -rf "$ready"
    echo "scripts/test.sh: the X server for the tests could not start (Xvfb)" >&2
    exit 1
  fi
  rm -rf "$ready"
}

stop_x() {
  kill -TERM "$x_server" 2>/dev/null || true
  wait "$x_server" 2>/dev/null || true
}

run_ctest() {
  start_x
  DISPLAY=":$x_display" unheld ctest --test-dir "$1" -j "$JOBS" --output-on-failure
  stop_x
}

# Each build folder is held while it is built and its tests run (scripts/lock.sh): the
# run command waits meanwhile rather than rebuild under them.
hold_build build
echo "== normal build"
time {
  unheld cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMW_WERROR=ON -DMW_TEST_PER_SUITE=ON >/dev/null
  unheld cmake --build build -j "$JOBS"
}
echo "== normal tests"
time run_ctest build
let_go "$held"

if [ -n "${MW_TEST_QUICK:-}" ]; then exit 0; fi

# The sanitizer build keeps line tables only (-g1): its reports name every frame, inlined
# ones too, by file and line as with full debug information, at two thirds of the compile
# time. Its header checks would compile the same headers alone a second time: the normal
# build has them.
hold_build build-asan
echo "== sanitizer build"
time {
  unheld cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DMW_SANITIZE=ON -DMW_BUILD_BENCH=OFF -DMW_HEADER_CHECKS=OFF -DMW_TEST_PER_SUITE=ON >/dev/null
  unheld cmake --build build-asan -j "$JOBS"
}
echo "== sanitizer tests"
time run_ctest build-asan
let_go "$held"

hold_build build-fuzz
echo "== fuzz targets"
time {
  # Line tables only here too: a crash's report names file and line all the same.
  CC=clang CXX=clang++ unheld cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DMW_FUZZ=ON >/dev/null
  unheld cmake --build build-fuzz -j "$JOBS" --target fuzz_all
  rm -rf build-fuzz/corpus
  unheld ./build/tests/mw_fuzz_seeds build-fuzz/corpus
  for target in build-fuzz/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target"); name=${name#fuzz_}
    mkdir -p "build-fuzz/corpus/$name"
    unheld ./scripts/fuzz-run.sh "$target" "build-fuzz/corpus/$name" "$FUZZ_RUNS" "build-fuzz/$name.log" \
      || { tail -50 "build-fuzz/$name.log"; exit 1; }
  done
}
echo "== all tests passed"
