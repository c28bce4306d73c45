# Sourced by the commands that build (run.sh, test.sh, fuzz.sh).
#
# hold_build <folder>: one command at a time builds in a build folder, since two Ninjas in
# one folder write over each other's objects and logs. A command that finds the folder held
# (another run or test command building there, or testing what it built) says so once and
# waits for it. The lock is the kernel's on <folder>/.mw-build-lock, let go however the
# holder ends; its descriptor is left in $held, for let_go.
hold_build() {
  mkdir -p "$1"
  exec {held}>>"$1/.mw-build-lock"
  if ! flock -n "$held"; then
    echo "scripts/$(basename "$0"): waiting for another run or test command using $1/" >&2
    flock "$held"
  fi
}

# let_go <descriptor>: gives up a lock hold_build took.
let_go() {
  eval "exec $1>&-"
}
