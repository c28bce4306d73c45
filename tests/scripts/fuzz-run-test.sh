#!/usr/bin/env bash
# The fuzz run's verdict, with stand-ins for a fuzz target: a pass is said only when the
# target's final figures are in its log; a log that lost them (a full disk) fails the run,
# and a log that is no file (a device, which the figures would be read back from for ever)
# is refused at once.
# Usage: fuzz-run-test.sh <source folder>
set -u
run=$1/scripts/fuzz-run.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
mkdir "$work/corpus"
# A target as libFuzzer ends: its figures on stderr, then the status asked for.
cat >"$work/fuzz_stub" <<'STUB'
#!/bin/sh
[ -n "${FIGURES:-}" ] && echo "stat::number_of_executed_units: 40" >&2
exit "${STATUS:-0}"
STUB
chmod +x "$work/fuzz_stub"

# expect <name> <want status> <want line (a grep pattern)> [env...] -- <command...>
check() {
  local name=$1 want=$2 line=$3; shift 3
  local envs=(); while [ "$1" != -- ]; do envs+=("$1"); shift; done; shift
  env "${envs[@]}" timeout 60 "$@" >"$work/out" 2>"$work/err"
  local got=$?
  [ "$got" = "$want" ] || fail "$name: status $got, not $want: $(cat "$work/out" "$work/err")"
  grep -q -- "$line" "$work/out" "$work/err" || fail "$name: no line \"$line\": $(cat "$work/out" "$work/err")"
}
log=$work/stub.log
check "a pass" 0 "^-- stub: 40 inputs, .* exec/s" FIGURES=1 -- "$run" "$work/fuzz_stub" "$work/corpus" 40 "$log"
check "a crash" 1 "; failed, status 1$" FIGURES=1 STATUS=1 -- "$run" "$work/fuzz_stub" "$work/corpus" 40 "$log"
check "a pass without figures" 1 "^-- stub: no final figures in $log, which was not written whole; failed$" \
  -- "$run" "$work/fuzz_stub" "$work/corpus" 40 "$log"
check "a log on a full disk" 1 "which was not written whole; failed$" FIGURES=1 -- \
  strace -f -o /dev/null -e trace=write -e inject=write:error=ENOSPC -P "$log" -- \
  "$run" "$work/fuzz_stub" "$work/corpus" 40 "$log"
check "a log that is a device" 2 "^scripts/fuzz-run.sh: /dev/full: not a file" FIGURES=1 -- \
  "$run" "$work/fuzz_stub" "$work/corpus" 40 /dev/full
echo "fuzz-run verdicts: all as expected"
