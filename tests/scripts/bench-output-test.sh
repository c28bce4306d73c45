#!/usr/bin/env bash
# A bench program's figures that cannot reach standard output or their --benchmark_out file
# (a full disk), or a run that measured nothing, are said, and the program ends in no
# success rather than as a run whose figures were read; a figures file another program is
# writing is refused, untouched.
# Usage: bench-output-test.sh <bench program>
set -u
bench=$1
name=$(basename "$bench")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
err=$work/err
exec 3>&1 # the verdict, whatever a case does with its own output
run() { "$bench" --benchmark_filter=Mul --benchmark_repetitions=1 --benchmark_min_time=0.001 "$@" 2>"$err"; }
# expect <status> <line on stderr> <command...>
expect() {
  local status=$1 line=$2
  shift 2
  "$@"
  local got=$?
  [ "$got" = "$status" ] || { echo "FAIL: $*: status $got, not $status: $(cat "$err")" >&3; exit 1; }
  [ -z "$line" ] || grep -qxF "$line" "$err" || { echo "FAIL: $*: not said \"$line\": $(cat "$err")" >&3; exit 1; }
}
expect 1 "$name: cannot write to standard output (No space left on device)" run >/dev/full
expect 1 "$name: cannot write /dev/full (No space left on device)" run --benchmark_out=/dev/full >/dev/null
expect 1 "$name: --benchmark_out_format=xml: not json, csv or console" \
  run --benchmark_out="$work/f" --benchmark_out_format=xml >/dev/null
expect 1 "$name: --benchmark_format=json: the console shows its table only; --benchmark_out=<file> --benchmark_out_format=json writes the figures as json" \
  run --benchmark_format=json >/dev/null
expect 0 "" run >/dev/null
expect 0 "" run --benchmark_out="$work/f.csv" --benchmark_out_format=csv >/dev/null
grep -q '^"BM_Multiply_Fixed",' "$work/f.csv" || { echo "FAIL: no figures in the csv file: $(cat "$work/f.csv")"; exit 1; }
# A filter that matches nothing measured nothing: said by the library, no success, and the
# figures file given is left as it was.
echo kept >"$work/none.json"
expect 1 "Failed to match any benchmarks against regex: NoSuchBench" \
  run --benchmark_filter=NoSuchBench --benchmark_out="$work/none.json" >/dev/null
[ "$(cat "$work/none.json")" = kept ] || { echo "FAIL: a run of nothing wrote the figures file: $(cat "$work/none.json")"; exit 1; }
# Held by another writer (flock holds it while the program runs): refused, left as it was.
echo kept >"$work/held.json"
expect 1 "$name: --benchmark_out=$work/held.json: another bench program is writing it" \
  flock "$work/held.json" "$bench" --benchmark_filter=Mul --benchmark_out="$work/held.json" >/dev/null 2>"$err"
[ "$(cat "$work/held.json")" = kept ] || { echo "FAIL: the held file was written: $(cat "$work/held.json")"; exit 1; }
echo "bench output: as expected"
