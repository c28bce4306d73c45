# Sourced by the script tests that start a command in a session of its own, as a terminal or
# `setsid` starts it.
# left <session>: what is left running in it, "<pid> <name>" a line (read from /proc: the
# fields after the name are state, parent, group and session).
left() {
  [ -n "$1" ] || return 0
  local stat line fields
  for stat in /proc/[0-9]*/stat; do
    read -r line 2>/dev/null <"$stat" || continue
    read -r -a fields <<<"${line##*) }"
    [ "${fields[3]}" = "$1" ] && [ "${fields[0]}" != Z ] || continue
    stat=${stat#/proc/} line=${line#*(}
    echo "${stat%/stat} ${line%)*}"
  done
}
