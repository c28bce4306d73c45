#!/usr/bin/env bash
# The include check of engine/, framework/ and game/ (headers, sources and the .inc
# fragments a source includes beside it), in two halves.
#
# Read before anything compiles: every include directive of the tree, however it is spelled
# (a comment before the "#", "%:", a directive continued over lines, #include_next,
# #import), is read as the compiler would read it, and refused, printing file:line and why:
#   - a header not named by its path from the project root: a "../" or absolute path, in
#     quotes or angle brackets, which the compiler would resolve beside the including file
#     or past the include folders (every include folder sits beside the others, so ".."
#     climbs from one to any other); a quoted name that starts at no root folder
#     ("WorldShared.h", "shells/Shell.h"), which it would find beside the including file
#     too; a project header in angle brackets. Only an .inc fragment is named bare, beside
#     its source;
#   - a platform/ header included anywhere but in the _pf halves of classes;
#   - an SDL, EGL or POSIX-device header, in angle brackets or quotes;
#   - given the walls file the build writes (cmake/Layers.cmake), an include that crosses a
#     wall: a quoted engine/, framework/, game/ or platform/ header that neither the
#     including file's library nor a library it links publishes, worded as
#       "engine/scene may not include framework/scene/SceneManager.h: mw_scene links only
#        mw_core, not mw_fw_scene",
#     and a header of another library's private half (the platform's backends and driver
#     tables), worded as
#       "engine/debug may not include platform/display/DisplayDriver.h: it is in the private
#        half of mwplatform, which only its own sources see".
#     The per-library include folders would refuse most of them too, but only as "No such
#     file".
# A header named through a macro cannot be read: the files that do so are listed (--computed)
# for the second half.
#
# After each object compiles (--compiled, the compiler launcher of every library behind the
# walls): what the compiler actually opened, from its dependency file, whatever the
# spelling. A file the object's library may not see, or any file of a source that names a
# header through a macro, has the object preprocessed again to find who included what; each
# include by a file behind the walls is then held to the rules above and refused in words,
# "<including file>:<line>: <library's folder> may not include <header>: <why>", with the
# chain of includes that led to it. The object's build fails, so building the library that
# owns the file, its target alone, refuses it.
#
# Usage: check-layers.sh [--computed list] [root [walls [library file...]]]
#   list     where to write the files that name a header through a macro;
#   root     the project root (by default this script's project);
#   walls    the walls file; without it the walls are not checked;
#   library  with files: check those files, as files of that library, instead of the tree.
# Exit status 1 when a line is refused, 2 on a bad root or walls file.
#        check-layers.sh --compiled root build walls list library -- compiler command...
#   Runs the compiler command, then checks what it included as an object of that library.
#   Exit status that of the compiler, or 1 when an include is refused.
set -u

# The walls file's records and the rules, shared by both halves. judge() holds one include
# to the rules: the including file and line, the bracket ("\"" or "<"), the header's name
# and the directive as written; "spelled" is 0 when the name is the file the compiler
# opened rather than the name as written, so only what it is counts, not how it is named.
rules='
  function refuse(reason) {
    print reason ": " file ":" line ":" text
    status = 1
  }
  # A wall crossed, in words: "<file>:<line>: <folder> may not include <header>: <why>".
  function cross(why) {
    print file ":" line ": " folder[lib] " may not include " header ": " why
    if (chain != "") print "  " chain
    status = 1
  }
  function load_walls(   record, n, f, i) {
    while (walls != "" && (getline record < walls) > 0) {
      n = split(record, f, " ")
      if (f[1] == "library") {
        folder[f[2]] = f[3]
        links[f[2]] = ""
        for (i = 4; i <= n; i++) links[f[2]] = links[f[2]] (i > 4 ? ", " : "") f[i]
      } else if (f[1] == "sees") {
        for (i = 3; i <= n; i++) sees[f[2], f[i]] = 1
      } else if (f[1] == "header") {
        owner[f[3]] = f[2]
        member[f[3]] = f[2]
      } else if (f[1] == "private") {
        private[f[3]] = f[2]
      } else if (f[1] == "source") {
        member[f[3]] = f[2]
      }
    }
    # The window-system and device headers, by the name they are included by.
    device = "^(SDL[^/]*(/.*)?|EGL/.*|linux/.*|sys/ioctl\\.h|termios\\.h)$"
  }
  # Why <lib> may not include the project file <name>, or "" when it may. <compiled> is 0
  # for a name as written, 1 for a file a file of <lib> opened (its own sources and
  # fragments too), 2 for a file anywhere in an object of <lib> (the fragments of the
  # libraries it sees too).
  function wall(lib, name, compiled) {
    if ((name in private) && private[name] != lib)
      return "it is in the private half of " private[name] ", which only its own sources see"
    if (name in owner) {
      if ((lib, owner[name]) in sees) return ""
      return lib " " (links[lib] == "" ? "links no other library" : "links only " links[lib]) ", not " owner[name]
    }
    if (compiled && ((name in private) || member[name] == lib)) return ""
    if (compiled == 2 && (name in member) && ((lib, member[name]) in sees)) return ""
    return "no library publishes it"
  }
  function judge(spelled,   relative, named_device, why) {
    named_device = header ~ device
    if (spelled) {
      relative = header ~ /^\// || header ~ /^\.\.?\// || header ~ /\/\.\.?\//
      if (relative)
        refuse("relative or absolute include path (name it from the project root)")
      # A quoted name from no root folder, which the compiler would find beside the
      # including file; relative, absolute and device names have reasons of their own.
      if (bracket == "\"" && !relative && !named_device &&
          header !~ /^(engine|framework|game|platform)\// && header !~ /^[^\/]*\.inc$/)
        refuse("header named without its root (name it from the project root, a system header in angle brackets)")
      if (bracket == "<" && header ~ /^(engine|framework|game|platform|host|tests|tools)\//)
        refuse("project header in angle brackets")
      if (header ~ /^platform\// && file !~ /_pf\.(h|cpp|inc)$/)
        refuse("platform header outside a _pf half")
      if (named_device)
        refuse("window-system or device header")
      if (walls == "" || bracket != "\"" || header !~ /^(engine|framework|game|platform)\//) return
    } else if (bracket == "<") {
      if (named_device) cross("it is a window-system or device header, which only the platform includes")
      return
    } else if (header ~ /^platform\// && file !~ /_pf\.(h|cpp|inc)$/)
      cross("only the _pf halves of classes include platform/ headers")
    if (lib == "") return
    if (!(lib in folder)) {
      print file ":" line ": no library " lib " in the walls file"
      status = 1
      return
    }
    why = wall(lib, header, !spelled)
    if (why != "") cross(why)
  }
'

if [ "${1:-}" = "--compiled" ]; then
  [ $# -ge 8 ] && [ "$7" = "--" ] || { echo "check-layers.sh: --compiled root build walls list library -- command" >&2; exit 2; }
  root=$2 build=$3 walls=$4 computed=$5 library=$6
  shift 7
  "$@" || exit $?
  # The dependency file the compiler was asked for, the object and its source.
  depfile='' object='' source='' previous=''
  for arg in "$@"; do
    case $previous in
      -MF) depfile=$arg ;;
      -o) object=$arg ;;
      -c) source=$arg ;;
    esac
    case $arg in -MF?*) depfile=${arg#-MF} ;; esac
    previous=$arg
  done
  [ -n "$depfile" ] && [ -r "$depfile" ] || exit 0
  # "object: source header... \" lines; an escaped space is part of a name.
  deps=$(<"$depfile")
  deps=${deps//\\$'\n'/ }
  deps=${deps#*: }
  deps=${deps//\\ /$'\001'}
  read -r -d '' -a names <<<"$deps"
  names=("${names[@]//$'\001'/ }")
  [ -r "$computed" ] || computed=/dev/null
  # What the object's library may not see, and whether a file of it names a header through
  # a macro: either needs the includes traced. Most objects stop here.
  suspects=$(realpath -m -- "${names[@]}" | awk -v root="$root/" -v build="$build/" \
      -v walls="$walls" -v computed="$computed" -v lib="$library" "$rules"'
    BEGIN {
      load_walls()
      while ((getline name < computed) > 0) listed[name] = 1
    }
    index($0, build) == 1 || index($0, root) != 1 { next }
    {
      name = substr($0, length(root) + 1)
      if (name in listed) print "names a header through a macro: " name
      else if ((why = wall(lib, name, 2)) != "") print name ": " why
    }')
  [ -z "$suspects" ] && exit 0

  # Preprocess the object again, without the dependency file and its warnings, and read the
  # compiler's line markers: "# <line> "<file>" 1" enters a file included by the one open,
  # "# <line> "<file>" 2" returns to <file> after the include on the line before.
  tmp=$(mktemp -d) || exit 1
  trap 'rm -rf "$tmp"' EXIT
  command=() skip=0
  for arg in "$@"; do
    if [ $skip -eq 1 ]; then skip=0; continue; fi
    case $arg in
      -MD | -MMD) ;;
      -MF | -MT | -MQ | -o) skip=1 ;;
      -MF?* | -MT?* | -MQ?*) ;;
      -c) command+=(-E) ;;
      *) command+=("$arg") ;;
    esac
  done
  if ! "${command[@]}" -w -v -o "$tmp/pp" 2>"$tmp/search"; then
    echo "${source:-$object}: what it includes cannot be traced; it includes what $library may not see:"
    printf '  %s\n' "$suspects"
    exit 1
  fi
  # Every include as "<id> <parent id> <line> <including file> <included file>" (tab
  # separated), parent being the include that opened the including file.
  awk -v OFS='\t' '
    BEGIN { depth = 0 }
    !/^# [0-9]+ "/ { next }
    {
      name = $0; sub(/^# [0-9]+ "/, "", name); sub(/"( [0-9])*$/, "", name)
      flag = $0; sub(/^.*"/, "", flag); split(flag, flags, " ")
      if (flags[1] == "1") {
        edges++
        parent[edges] = open[depth]; from[edges] = at[depth]; to[edges] = name
        open[++depth] = edges; at[depth] = name
      } else if (flags[1] == "2") {
        while (depth > 0 && at[depth] != name) {
          if (!(open[depth] in line)) line[open[depth]] = $2 - 1
          depth--
        }
      } else if (depth == 0) at[0] = name
    }
    END { for (e = 1; e <= edges; e++) print e, parent[e] + 0, line[e] + 0, from[e], to[e] }
  ' "$tmp/pp" >"$tmp/edges"
  # The include search folders, longest first, to give a system header the name it is
  # included by; every file named, resolved.
  sed -n '/^#include <\.\.\.> search starts here:/,/^End of search list/s/^ //p' "$tmp/search" |
    xargs -r -d '\n' realpath -m -- |
    awk '{ print length($0) "\t" $0 }' | sort -rn | cut -f2 >"$tmp/folders"
  cut -f4,5 "$tmp/edges" | tr '\t' '\n' | sed '/^$/d' | sort -u >"$tmp/files"
  xargs -r -d '\n' realpath -m -- <"$tmp/files" | paste "$tmp/files" - >"$tmp/resolved"
  awk -F '\t' -v root="$root/" -v build="$build/" -v walls="$walls" -v library="$library" \
      -v source="$(realpath -m -- "${source:-/}")" -v folders="$tmp/folders" -v resolved="$tmp/resolved" \
      "$rules"'
    function project(path) { return index(path, root) == 1 && index(path, build) != 1 }
    function shown(path) { return index(path, root) == 1 ? substr(path, length(root) + 1) : path }
    function written(path, at,   n, text) {
      n = 0
      while (n < at && (getline text < path) > 0) n++
      close(path)
      sub(/^[ \t]+/, "", text)
      return n == at ? text : "?"
    }
    BEGIN {
      load_walls()
      while ((getline record < resolved) > 0) {
        split(record, pair, "\t")
        real[pair[1]] = pair[2]
      }
      while ((getline record < folders) > 0) search[++searches] = record "/"
    }
    {
      id = $1; up[id] = $2; at_line[id] = $3; by[id] = real[$4]
      includer = real[$4]; included = real[$5]
      # The compiled source stands for its library when it belongs to none (a header
      # check, a probe); a file outside the walls answers for itself.
      rel = shown(includer)
      if (project(includer) && (rel in member)) lib = member[rel]
      else if (includer == source) lib = library
      else next
      if (project(included)) { bracket = "\""; header = shown(included) }
      else if (index(included, root) == 1) next
      else {
        bracket = "<"; header = included
        for (s = 1; s <= searches; s++)
          if (index(included, search[s]) == 1) { header = substr(included, length(search[s]) + 1); break }
      }
      file = rel; line = $3
      text = ""
      # What the line says, and the includes that opened the including file.
      chain = ""
      for (e = $2; e != 0; e = up[e]) chain = chain ", from " shown(by[e]) ":" at_line[e]
      chain = "as written: " written(includer, line) chain
      judge(0)
    }
    END { exit status }' "$tmp/edges" && {
    # Traced, nothing refused: the suspects were files named through a macro, all allowed.
    case $suspects in
      "names a header through a macro: "*) ! grep -qv '^names a header through a macro: ' <<<"$suspects" && exit 0 ;;
    esac
    echo "${source:-$object}: includes what $library may not see, by a path the trace did not show:"
    printf '  %s\n' "$suspects"
    exit 1
  }
  exit 1
fi

computed=''
if [ "${1:-}" = "--computed" ]; then
  computed=$2
  shift 2
fi
root=${1:-"$(dirname "$0")/.."}
walls=${2:-}
library=${3:-}
if [ $# -gt 3 ]; then shift 3; files=("$@"); else files=(); fi
if [ -n "$walls" ]; then
  [ -r "$walls" ] || { echo "check-layers.sh: cannot read the walls file $walls" >&2; exit 2; }
  walls=$(cd "$(dirname "$walls")" && pwd)/$(basename "$walls")
fi
if [ -n "$computed" ]; then
  computed=$(cd "$(dirname "$computed")" && pwd)/$(basename "$computed")
fi
cd "$root" || exit 2

if [ ${#files[@]} -eq 0 ]; then
  folders=()
  for folder in engine framework game; do
    [ -d "$folder" ] && folders+=("$folder")
  done
  if [ ${#folders[@]} -gt 0 ]; then
    mapfile -t files < <(find "${folders[@]}" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' \) | LC_ALL=C sort)
  fi
fi
if [ ${#files[@]} -eq 0 ]; then
  [ -z "$computed" ] || : >"$computed"
  exit 0
fi

# One awk pass reads every file as the preprocessor would: lines continued by a backslash
# are joined, comments become a space (a directive may follow a comment at the start of a
# line, even one that began on an earlier line), and a line whose first token is "#" or
# "%:" is a directive.
awk -v library="$library" -v walls="$walls" -v computed="$computed" "$rules"'
  # <s> with its comments made spaces, string and character literals kept; a comment left
  # open carries over to the next line.
  function uncomment(s,   out, token, ends) {
    out = ""
    if (incomment) {
      ends = index(s, "*/")
      if (ends == 0) return "x"
      s = substr(s, ends + 2)
      incomment = 0
      out = opened_at_start ? " " : "x "
    }
    while (match(s, /\/\*|\/\/|"|\047/)) {
      out = out substr(s, 1, RSTART - 1)
      token = substr(s, RSTART, RLENGTH)
      s = substr(s, RSTART)
      if (token == "//") return out
      if (token == "/*") {
        ends = index(substr(s, 3), "*/")
        if (ends == 0) {
          incomment = 1
          opened_at_start = out ~ /^[ \t]*$/
          return out
        }
        s = substr(s, ends + 4)
        out = out " "
        continue
      }
      if (token == "\"" && match(s, /^"([^"\\]|\\.)*"/) || token == "\047" && match(s, /^\047([^\047\\]|\\.)*\047/)) {
        out = out substr(s, 1, RLENGTH)
        s = substr(s, RLENGTH + 1)
      } else {
        out = out s
        s = ""
      }
    }
    return out s
  }
  BEGIN { load_walls() }
  FNR == 1 { incomment = 0; joined = ""; joining = 0 }
  {
    s = $0
    sub(/\r$/, "", s)
    if (joining) s = joined s
    else first = FNR
    if (s ~ /\\[ \t]*$/) {
      sub(/\\[ \t]*$/, "", s)
      joined = s
      joining = 1
      next
    }
    joining = 0
    if (!incomment && index(s, "/*") == 0 && s !~ /^[ \t]*(#|%:)/) next
    clean = uncomment(s)
    if (clean !~ /^[ \t]*(#|%:)[ \t]*(include_next|include|import)([^A-Za-z0-9_]|$)/) next
    operand = clean
    sub(/^[ \t]*(#|%:)[ \t]*(include_next|include|import)[ \t]*/, "", operand)
    file = FILENAME
    line = first
    text = s
    if (match(operand, /^"[^"]*"/) || match(operand, /^<[^>]*>/)) {
      bracket = substr(operand, 1, 1)
      header = substr(operand, 2, RLENGTH - 2)
    } else {
      # Named through a macro: what it names is known once the file compiles.
      if (computed != "") print file > computed
      next
    }
    lib = library != "" ? library : member[file]
    judge(1)
  }
  END {
    if (computed != "") { printf "" > computed; close(computed) }
    exit status
  }' "${files[@]}"
