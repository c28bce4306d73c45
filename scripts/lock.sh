# Sourced by the commands that build (run.sh, test.sh, fuzz.sh).
#
# hold_build <folder>: one command at a time builds in a build folder, since two Ninjas in
# one folder write over each other's objects and logs. A command that finds the folder held
# (another run or test command building there, or testing what it built) says so once and
# waits for it. The lock is the kernel's on <folder>/.mw-build-lock, let go however the
# holder ends; its descriptor is left in $held, for let_go.
#
# The locks are the command's own: what it starts runs through unheld, without them, so
# that nothing left running after the command (an X server, a compiler, a test's child)
# keeps a folder locked for ever.

# The descriptors of the locks this command holds.
MW_HELD=()

hold_build() {
  mkdir -p "$1"
  exec {held}>>"$1/.mw-build-lock"
  MW_HELD+=("$held")
  if ! flock -n "$held"; then
    echo "scripts/$(basename "$0"): waiting for another run or test command using $1/" >&2
    flock "$held"
  fi
}

# let_go <descriptor>: gives up a lock hold_build took.
let_go() {
  eval "exec $1>&-"
  local kept=() fd
  for fd in "${MW_HELD[@]}"; do [ "$fd" = "$1" ] || kept+=("$fd"); done
  MW_HELD=("${kept[@]}")
}

# close_held: in a subshell about to run a command, closes every lock descriptor.
close_held() {
  local fd
  for fd in "${MW_HELD[@]}"; do eval "exec $fd>&-"; done
}

# unheld <program> [arguments]: runs a program without the command's locks, ended by the
# kernel (SIGTERM) when the command's shell goes, however it goes.
unheld() {
  ( close_held; exec setpriv --pdeathsig TERM "$@" )
}
