#!/usr/bin/env bash
# Runs one fuzz target and prints its rate, so that a slowdown shows:
#   -- <name>: <inputs> inputs, <n> exec/s, <m> inputs per second of CPU time
# Usage: scripts/fuzz-run.sh <target binary> <corpus folder> <runs> <log> [--show]
# --show also passes the fuzzer's output through to the terminal. The exit status is the
# target's: a crash, a leak or a sanitizer report fails it (its log says which). The figures
# are read back from the log, so the log is a file (a device or a pipe is refused), and a
# log that lost them (a full disk) fails the run: a pass is only said when it is known.
set -uo pipefail
target=$1 corpus=$2 runs=$3 log=$4 show=${5:-}
name=$(basename "$target"); name=${name#fuzz_}
if [ -e "$log" ] && [ ! -f "$log" ]; then
  echo "scripts/fuzz-run.sh: $log: not a file (the log is read back for the figures)" >&2
  exit 2
fi
times=$(mktemp) || exit 2
trap 'rm -f "$times"' EXIT
# The shell's own timer: the time taken, and the processor time of the target and anything
# it starts. (libFuzzer's own exec/s counts whole seconds: 0 for a run under one.)
TIMEFORMAT='%R %U %S'
if [ "$show" = --show ]; then
  { time "$target" -runs="$runs" -max_len=65536 -print_final_stats=1 "$corpus" 2>&1 | tee "$log"; } 2>"$times"
else
  { time "$target" -runs="$runs" -max_len=65536 -print_final_stats=1 "$corpus" >"$log" 2>&1; } 2>"$times"
fi
status=$?
# The timer's line is the last; anything before it is the shell's or tee's own (a log that
# could not be made or written), said as it was.
head -n -1 "$times" >&2
read -r real user sys < <(tail -1 "$times")
inputs=$(awk '/stat::number_of_executed_units:/ { print $2 }' "$log")
if [ -n "$inputs" ] && [ -n "${sys:-}" ]; then
  awk -v name="$name" -v inputs="$inputs" -v real="$real" -v user="$user" -v sys="$sys" -v status="$status" 'BEGIN {
    rate = real > 0 ? int(inputs / real) : 0
    per = user + sys > 0 ? int(inputs / (user + sys)) : 0
    printf "-- %s: %d inputs, %d exec/s, %d inputs per second of CPU time%s%s\n", name, inputs, rate, per,
      per < 1000 ? " (under 1000)" : "", status != 0 ? "; failed, status " status : ""
  }'
elif [ -n "$inputs" ]; then
  echo "-- $name: $inputs inputs, not timed (the timer's line was lost)$([ "$status" = 0 ] || echo "; failed, status $status")"
elif [ "$status" = 0 ]; then
  # libFuzzer prints its final figures at every end it comes to by itself.
  echo "-- $name: no final figures in $log, which was not written whole; failed"
  exit 1
else
  echo "-- $name: no final figures (status $status)"
fi
exit $status
