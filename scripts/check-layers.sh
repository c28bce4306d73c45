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
# walls and of its header check): what the compiler actually opened, from the dependency
# file it writes anyway, whatever the spelling. When the object's library may not see one of
# those files, or one of them names a header through a macro, the object is preprocessed
# again to learn who included what; each include by a file behind the walls is then held to
# the rules above (bar those on spelling) and refused in words,
# "<including file>:<line>: <library's folder> may not include <header>: <why>", with the
# line as written and the includes that led to it. The object fails to build, so building
# the library that owns the file, its target alone, refuses it.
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
  [ -r "$computed" ] || computed=/dev/null
  # The compiler names files by the paths that reached them, from the folder it ran in
  # (ccache may make them relative) or whole: the tree and the build as CMake named them or
  # as they really are, an include folder's file for the file it links to, ".." taken away
  # by name (no folder of the tree or the build is a link).
  here=$PWD
  cd -P -- "$root" && real_root=$PWD && cd -P -- "$build" && real_build=$PWD &&
    cd -P -- "$here" && ran_in=$PWD && cd -- "$here" || exit 2
  paths='
    function normal(path,   n, part, i, depth, out) {
      if (substr(path, 1, 1) != "/") path = ran_in "/" path
      n = split(path, part, "/")
      depth = 0
      for (i = 1; i <= n; i++) {
        if (part[i] == "" || part[i] == ".") continue
        if (part[i] == "..") { if (depth > 0) depth--; continue }
        kept[++depth] = part[i]
      }
      out = ""
      for (i = 1; i <= depth; i++) out = out "/" kept[i]
      return out
    }
    # 1 and <rel> the name from the project root for a file of the tree, 0 for a file the
    # build generated, -1 for a file outside both.
    function where(path,   b, r, rest) {
      path = normal(path)
      for (b = 1; b <= 2; b++) {
        if (index(path, build[b] "/include/") == 1) {
          rest = substr(path, length(build[b]) + 10)
          rel = substr(rest, index(rest, "/") + 1)
          return 1
        }
        if (index(path, build[b] "/") == 1) return 0
      }
      for (r = 1; r <= 2; r++)
        if (index(path, root[r] "/") == 1) { rel = substr(path, length(root[r]) + 2); return 1 }
      return -1
    }
    BEGIN {
      root[1] = normal(root1); root[2] = real_root
      build[1] = normal(build1); build[2] = real_build
    }
  '
  # What the object's library may not see, and whether a file of it names a header through
  # a macro: either needs the includes traced. Most objects stop here. The dependency file
  # is "object: source header... \" lines, where an escaped space is part of a name.
  suspects=$(awk -v root1="$root" -v real_root="$real_root" -v build1="$build" -v real_build="$real_build" -v ran_in="$ran_in" \
      -v walls="$walls" -v computed="$computed" -v lib="$library" "$rules$paths"'
    BEGIN {
      load_walls()
      while ((getline name < computed) > 0) listed[name] = 1
    }
    {
      sub(/\\$/, "")
      if (FNR == 1) sub(/^[^:]*: */, "")
      gsub(/\\ /, "\001")
      for (i = 1; i <= NF; i++) {
        name = $i
        gsub(/\001/, " ", name)
        if (where(name) != 1 || (rel in seen)) continue
        seen[rel] = 1
        if (rel in listed) print "names a header through a macro: " rel
        else if ((why = wall(lib, rel, 2)) != "") print rel ": " why
      }
    }' "$depfile")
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
  if ! "${command[@]}" -w -v -o "$tmp/pp" 2>"$tmp/search" || [ ! -s "$tmp/pp" ]; then
    echo "${source:-$object}: includes what $library may not see, and cannot be traced:"
    printf '  %s\n' "$suspects"
    exit 1
  fi
  # The include search folders, longest first, give a system header the name it is
  # included by.
  sed -n '/^#include <\.\.\.> search starts here:/,/^End of search list/s/^ //p' "$tmp/search" >"$tmp/folders"
  awk -v root1="$root" -v real_root="$real_root" -v build1="$build" -v real_build="$real_build" -v ran_in="$ran_in" \
      -v walls="$walls" -v library="$library" -v source="${source:-/}" -v folders="$tmp/folders" \
      "$rules$paths"'
    function shown(path,   kind) {
      kind = where(path)
      if (kind == 1) return rel
      path = normal(path)
      return kind == 0 ? "<build>" substr(path, index(path, build[1] "/") == 1 ? length(build[1]) + 1 : length(build[2]) + 1) : path
    }
    # The line <at> of <path>, as written.
    function written(path, at,   n, text) {
      n = 0
      while (n < at && (getline text < path) > 0) n++
      close(path)
      sub(/^[ \t]+/, "", text)
      return n == at ? text : "?"
    }
    BEGIN {
      load_walls()
      while ((getline folder_line < folders) > 0) {
        folder_line = normal(folder_line) "/"
        for (s = ++searches; s > 1 && length(search[s - 1]) < length(folder_line); s--) search[s] = search[s - 1]
        search[s] = folder_line
      }
      source = normal(source)
      depth = 0
    }
    # A line marker: what opened, or what the include on the line before returned to.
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
          if (!(open[depth] in line_of)) line_of[open[depth]] = $2 - 1
          depth--
        }
      } else if (depth == 0) at[0] = name
    }
    # Each include by a file behind the walls, held to its library s rules. The compiled
    # source stands for the library when it belongs to none (a header check, a probe); a
    # file outside the walls (the platform, the system) includes what it likes.
    END {
      for (e = 1; e <= edges; e++) {
        if (where(from[e]) != 1 || !(rel in member) || !(member[rel] in folder)) {
          if (normal(from[e]) != source) continue
          file = shown(from[e])
          lib = library
        } else {
          file = rel
          lib = member[rel]
        }
        kind = where(to[e])
        if (kind == 0) continue
        if (kind == 1) { bracket = "\""; header = rel }
        else {
          bracket = "<"; header = normal(to[e])
          for (s = 1; s <= searches; s++)
            if (index(header, search[s]) == 1) { header = substr(header, length(search[s]) + 1); break }
        }
        line = line_of[e] + 0
        text = ""
        chain = "as written: " written(from[e], line)
        for (up = parent[e]; up != 0; up = parent[up]) chain = chain ", from " shown(from[up]) ":" line_of[up]
        judge(0)
      }
      exit status
    }' "$tmp/pp" && {
    # Traced, nothing refused: the suspects were files naming a header through a macro.
    ! grep -qv '^names a header through a macro: ' <<<"$suspects" && exit 0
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

# The files to read: those given, or every header, source and fragment of the tree.
if [ ${#files[@]} -gt 0 ]; then
  search=(-H)
else
  for folder in engine framework game; do
    [ -d "$folder" ] && files+=("$folder")
  done
  search=(-r --include='*.h' --include='*.cpp' --include='*.inc')
fi
if [ ${#files[@]} -eq 0 ]; then
  [ -z "$computed" ] || : >"$computed"
  exit 0
fi

# One grep and one awk read every file as the preprocessor would: lines continued by a
# backslash are joined, comments become a space (a directive may follow a comment at the
# start of a line, even one that began on an earlier line), and a line whose first token is
# "#" or "%:" is a directive. grep gives the directive lines and those that open a comment
# or end in a backslash ("file:line:text"); a file with either of the latter is read whole,
# the others, most of them, by their directive lines alone.
grep -nE "${search[@]}" '^[[:space:]]*(#|%:)|/\*|\\[[:space:]]*$' -- "${files[@]}" |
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
  # The logical line <s> of <file>, from line <first>: an include directive is judged.
  function directive(   clean, operand) {
    clean = uncomment(s)
    if (clean !~ /^[ \t]*(#|%:)[ \t]*(include_next|include|import)([^A-Za-z0-9_]|$)/) return
    operand = clean
    sub(/^[ \t]*(#|%:)[ \t]*(include_next|include|import)[ \t]*/, "", operand)
    line = first
    text = s
    if (match(operand, /^"[^"]*"/) || match(operand, /^<[^>]*>/)) {
      bracket = substr(operand, 1, 1)
      header = substr(operand, 2, RLENGTH - 2)
    } else {
      # Named through a macro: what it names is known once the file compiles.
      if (computed != "") print file > computed
      return
    }
    lib = library != "" ? library : member[file]
    judge(1)
  }
  # <file> line by line, joining continued lines and carrying comments over.
  function read_whole(   physical, at, joined, joining) {
    incomment = 0
    joining = 0
    at = 0
    while ((getline physical < file) > 0) {
      at++
      s = physical
      sub(/\r$/, "", s)
      if (joining) s = joined s
      else first = at
      if (s ~ /\\[ \t]*$/) {
        sub(/\\[ \t]*$/, "", s)
        joined = s
        joining = 1
        continue
      }
      joining = 0
      if (incomment || index(s, "/*") || s ~ /^[ \t]*(#|%:)/) directive()
    }
    close(file)
  }
  BEGIN { load_walls() }
  {
    file = $0
    sub(/:[0-9]+:.*/, "", file)
    s = substr($0, length(file) + 2)
    first = s
    sub(/:.*/, "", first)
    s = substr(s, length(first) + 2)
    sub(/\r$/, "", s)
    if (!(file in listed)) order[++files] = file
    listed[file] = 1
    if (index(s, "/*") || s ~ /\\[ \t]*$/) whole[file] = 1
    else if (!(file in whole)) {
      count[file]++
      at_line[file, count[file]] = first
      at_text[file, count[file]] = s
    }
  }
  END {
    for (f = 1; f <= files; f++) {
      file = order[f]
      if (file in whole) read_whole()
      else for (k = 1; k <= count[file]; k++) {
        first = at_line[file, k]
        s = at_text[file, k]
        incomment = 0
        directive()
      }
    }
    if (computed != "") { printf "" > computed; close(computed) }
    exit status
  }'
