#!/usr/bin/env bash
# A longer fuzz run of one target: scripts/fuzz.sh <name> [runs]   (names: ls fuzz/)
# Expects scripts/test.sh to have built build/ and build-fuzz/ once.
set -euo pipefail
cd "$(dirname "$0")/.."
name=${1:?usage: scripts/fuzz.sh <name> [runs]}
runs=${2:-1000000}
cmake --build build-fuzz --target "fuzz_$name"
cmake --build build --target mw_fuzz_seeds
./build/tests/mw_fuzz_seeds build-fuzz/corpus >/dev/null
mkdir -p "build-fuzz/corpus/$name"
exec "./build-fuzz/fuzz/fuzz_$name" -runs="$runs" -max_len=65536 -jobs=1 "build-fuzz/corpus/$name"
