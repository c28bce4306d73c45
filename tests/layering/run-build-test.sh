#!/usr/bin/env bash
# What the run command builds: the targets scripts/run.sh names, and nothing of the walls'
# header checks or the tests (those are the whole build's, which must still have the header
# checks, or none in a build configured with MW_HEADER_CHECKS=OFF). Read from Ninja's own
# list of the commands each target needs. The README's count of those steps is that list's.
# Usage: run-build-test.sh <scripts/run.sh> <build folder> <MW_HEADER_CHECKS: ON or OFF> <README.md>
set -u
run=$1
build=$2
header_checks=$3
readme=$4
# The command may run it through lock.sh's unheld, as everything it starts.
targets=$(sed -n 's/^\(unheld \)\{0,1\}cmake --build build .*--target //p' "$run")
[ -n "$targets" ] || { echo "FAIL: no 'cmake --build build ... --target' line in $run"; exit 1; }
# shellcheck disable=SC2086
commands=$(ninja -C "$build" -t commands $targets) || { echo "FAIL: ninja cannot list $targets"; exit 1; }
extra=$(grep -oE ' -c [^ ]*/(header-check|tests)/[^ ]*' <<<"$commands" | grep -v '/tests/support/')
if [ -n "$extra" ]; then
  echo "FAIL: the run command's build ($targets) compiles $(wc -l <<<"$extra") header-check or test objects, as:"
  head -5 <<<"$extra"
  exit 1
fi
if [ "$header_checks" = ON ]; then
  ninja -C "$build" -t commands all | grep -q -- ' -c [^ ]*/header-check/' ||
    { echo "FAIL: the whole build compiles no header check"; exit 1; }
  checks="the whole build has the header checks"
else
  ! ninja -C "$build" -t commands all | grep -q -- ' -c [^ ]*/header-check/' ||
    { echo "FAIL: configured with MW_HEADER_CHECKS=OFF, the whole build still compiles header checks"; exit 1; }
  checks="the header checks are off (MW_HEADER_CHECKS=OFF): that the whole build has them is not checked"
fi
steps=$(grep -c . <<<"$commands")
# Read over joined lines, so that rewrapping the paragraph never loses the number.
said=$(tr -s '\n' ' ' <"$readme" | grep -oE '\([0-9]+ build steps' | grep -oE '[0-9]+' | head -1)
if [ "$said" != "$steps" ]; then
  echo "FAIL: $readme says the run command's build is ${said:-no number of} build steps; it is $steps"
  exit 1
fi
echo "the run command builds $steps steps for $targets, as the README says, no header check or test object; $checks"
