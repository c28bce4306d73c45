#!/usr/bin/env bash
# A longer fuzz run of one target: scripts/fuzz.sh <name> [runs]   (names: ls fuzz/)
# Expects scripts/test.sh to have built build/ and build-fuzz/ once. The output is also kept
# in build-fuzz/<name>.long.log; the last line is the target's rate.
set -euo pipefail
cd "$(dirname "$0")/.."
name=${1:?usage: scripts/fuzz.sh <name> [runs]}
runs=${2:-1000000}
. scripts/lock.sh
hold_build build-fuzz
unheld cmake --build build-fuzz --target "fuzz_$name"
hold_build build
unheld cmake --build build --target mw_fuzz_seeds
let_go "$held"
unheld ./build/tests/mw_fuzz_seeds build-fuzz/corpus >/dev/null
mkdir -p "build-fuzz/corpus/$name"
unheld ./scripts/fuzz-run.sh "./build-fuzz/fuzz/fuzz_$name" "build-fuzz/corpus/$name" "$runs" "build-fuzz/$name.long.log" --show
