#!/usr/bin/env bash
# The fuzz stage's tools say what they could not do. A fuzz run's verdict, with stand-ins
# for a fuzz target: a pass is said only when the target's final figures are in its log; a
# log that lost them (a full disk) fails the run, and a log that is no file (a device, which
# the figures would be read back from for ever) is refused at once. The seeds' writer fails
# on a seed it could not write whole, which left the corpus short and the fuzzing passing.
# Usage: fuzz-run-test.sh <source folder> <mw_fuzz_seeds>
set -u
run=$1/scripts/fuzz-run.sh
seeds=$2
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

corpus=$work/seeds
check "seeds written" 0 "^wav_file: [0-9]* seeds$" -- "$seeds" "$corpus"
check "a seed on a full disk" 1 "^mw_fuzz_seeds: cannot write $corpus/wav_file/seed-1 (No space left on device)$" -- \
  strace -f -o /dev/null -e trace=write -e inject=write:error=ENOSPC -P "$corpus/wav_file/seed-1" -- \
  "$seeds" "$corpus"
check "a corpus under a file" 1 "^mw_fuzz_seeds: cannot make $log/[a-z_]* (Not a directory)$" -- \
  "$seeds" "$log"
# An option or an empty word is no folder: the seeds went into "--help" or the working folder.
here=$work/here
mkdir "$here"
in_here=(sh -c 'cd "$0" && exec "$@"' "$here")
check "--help" 0 "^usage: mw_fuzz_seeds <corpus folder>$" -- "${in_here[@]}" "$seeds" --help
check "an option" 2 "^mw_fuzz_seeds: unknown option --out$" -- "${in_here[@]}" "$seeds" --out
check "an empty folder" 2 '^mw_fuzz_seeds: the corpus folder "": an empty path names no folder$' -- \
  "${in_here[@]}" "$seeds" ""
[ -z "$(ls -A "$here")" ] || fail "seeds written in the working folder: $(ls -A "$here")"
check "the list on a full disk" 1 "^mw_fuzz_seeds: cannot write to standard output (No space left on device)$" -- \
  sh -c 'exec "$@" >/dev/full' sh "$seeds" "$corpus"
echo "fuzz stage tools: all as expected"
