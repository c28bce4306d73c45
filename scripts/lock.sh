# Sourced by the commands that build (run.sh, test.sh, fuzz.sh).
#
# hold_build <folder>: one command at a time builds in a build folder, since two Ninjas in
# one folder write over each other's objects and logs. A command that finds the folder held
# (another run or test command building there, or testing what it built) says so once and
# waits for it. The lock is the kernel's on <folder>/.mw-build-lock, let go however the
# holder ends; its descriptor is left in $held, for let_go.
#
# What the command starts runs through unheld, under a keeper (scripts/keeper.c, built in
# the folder held): without the command's locks, so that nothing left running keeps a folder
# locked for ever, while the keeper keeps them until everything the program started has
# ended; and all of it ends with the command, however the command ends. Killed with no
# terminal to signal its whole process group, the command's build went on in a folder it no
# longer held (cmake holds back SIGTERM until its Ninja ends, and ctest dies of one leaving
# its tests running), and the next command built beside it.

# The descriptors of the locks this command holds.
MW_HELD=()
# The signals ignored when the command started (nohup, a script's background job), a mask
# as the kernel gives it: they stay ignored for what it starts.
MW_IGNORED_AT_START=0
while read -r key value; do
  [ "$key" = SigIgn: ] && MW_IGNORED_AT_START=$value
done </proc/$$/status
# The keeper's pid while a program runs under it.
MW_KEPT=

hold_build() {
  mkdir -p "$1"
  exec {held}>>"$1/.mw-build-lock"
  MW_HELD+=("$held")
  if ! flock -n "$held"; then
    echo "scripts/$(basename "$0"): waiting for another run or test command using $1/" >&2
    flock "$held"
  fi
  keeper_in "$1"
}

# keeper_in <folder>: the keeper unheld runs programs under, built in the folder (which the
# command holds) whenever its source is newer.
keeper_in() {
  local source keeper
  source=$(dirname "${BASH_SOURCE[0]}")/keeper.c
  keeper=$(cd "$1" && pwd)/.mw-keeper
  if [ ! -x "$keeper" ] || [ "$source" -nt "$keeper" ]; then
    if ! cc -O2 -o "$keeper.new" "$source" || ! mv -f "$keeper.new" "$keeper"; then
      echo "scripts/$(basename "$0"): cannot build $keeper from $source" >&2
      exit 1
    fi
  fi
  MW_KEEPER=$keeper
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

# unheld <program> [arguments]: runs a program under the keeper and waits for it. A stop
# meanwhile (Ctrl-C, SIGTERM, a hangup) ends the command once the keeper has ended all the
# program started, by that signal; a second stop ends it at once, the keeper still ending
# what is left.
# The keeper runs in the background, where bash's wait gives way to a stop at once: a
# foreground program would hold back the command's stop until it ended by itself.
unheld() {
  local command=$BASHPID status=0
  trap 'stopped HUP' HUP
  trap 'stopped INT' INT
  trap 'stopped TERM' TERM
  "$MW_KEEPER" "$command" "$MW_IGNORED_AT_START" "${MW_HELD[*]}" "$@" 0<&0 &
  MW_KEPT=$!
  wait "$MW_KEPT" || status=$?
  MW_KEPT=
  trap - HUP INT TERM
  return "$status"
}

# stopped <signal>: the command's end at a stop while a program runs under the keeper.
stopped() {
  trap - HUP INT TERM
  if [ -n "$MW_KEPT" ]; then
    kill -TERM "$MW_KEPT" 2>/dev/null || true
    wait "$MW_KEPT" 2>/dev/null || true
  fi
  kill -"$1" "$BASHPID"
}
