#!/usr/bin/env bash
# A bench program's figures that cannot reach standard output (a full disk) are said, and
# the program ends in no success rather than as a run whose figures were read.
# Usage: bench-output-test.sh <bench program>
set -u
bench=$1
err=$(mktemp)
trap 'rm -f "$err"' EXIT
"$bench" --benchmark_filter=Mul --benchmark_repetitions=1 --benchmark_min_time=0.001 >/dev/full 2>"$err"
status=$?
name=$(basename "$bench")
[ "$status" = 1 ] || { echo "FAIL: status $status, not 1: $(cat "$err")"; exit 1; }
grep -qx "$name: cannot write to standard output (No space left on device)" "$err" ||
  { echo "FAIL: the loss is not said: $(cat "$err")"; exit 1; }
"$bench" --benchmark_filter=Mul --benchmark_repetitions=1 --benchmark_min_time=0.001 >/dev/null 2>"$err" ||
  { echo "FAIL: a run that could write failed: $(cat "$err")"; exit 1; }
echo "bench output: as expected"
