#!/usr/bin/env bash
# The include check of engine/, framework/ and game/ (headers, sources and the .inc
# fragments a source includes beside it), in two halves.
#
# Read before anything compiles: every include directive of the tree, however it is spelled
# (a comment before the "#", "%:", a directive continued over lines, #include_next,
# #import, a byte-order mark, a vertical tab or form feed, a lone carriage return ending a
# line; nothing inside a raw string), is read as the compiler would read it, and refused,
# printing file:line and why:
#   - a header not named by its path from the project root: a "../" or absolute path, in
#     quotes or angle brackets, which the compiler would resolve beside the including file
#     or past the include folders (every include folder sits beside the others, so ".."
#     climbs from one to any other); a quoted name that starts at no root folder
#     ("WorldShared.h", "shells/Shell.h"), which it would find beside the including file
#     too; a project header in angle brackets. Only an .inc fragment is named bare, beside
#     its source;
#   - a platform/ header included anywhere but in the _pf halves of classes;
#   - an SDL, EGL, device or terminal header, in angle brackets or quotes;
#   - a line marker that says a file was entered or left (# 1 "name" 1), which would
#     rewrite the compiler's own account of who included what;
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
# A header named through a macro cannot be read; the second half judges what it opened.
#
# Each object compiles (--compiled, the compiler launcher of every library behind the walls
# and of its header checks) with the compiler listing every file it opens, nested under the
# file that included it (-H), beside the dependency file it writes anyway. Each file is
# taken by its real path (links resolved, "/proc/self/..." and ".." as the system resolves
# them), and each include by a file behind the walls (by its real path) is held to the rules
# above bar those on spelling: the walls, the private half, platform/ headers outside the
# _pf halves, and window-system, device and terminal headers wherever they really lie. A
# refusal is worded as
#   "<including file>:<line>: <library's folder> may not include <header>: <why>"
# followed by the line as written, or the option that named the header (-include), and the
# includes that led to it; the lines come from the object preprocessed once more, and from
# the including file's own text where it renumbers its lines. The object fails to build,
# so building the library that owns a source, its target alone, refuses it (a header that
# no source includes, its header check).
#
# Usage: check-layers.sh [root [walls [library file...]]]
#   root     the project root (by default this script's project);
#   walls    the walls file; without it the walls are not checked;
#   library  with files: check those files, as files of that library, instead of the tree.
# Exit status 1 when a line is refused, 2 on a bad root or walls file.
#        check-layers.sh --compiled root build walls library -- compiler command...
#   Runs the compiler command, then checks what it included as an object of that library.
#   Exit status that of the compiler, or 1 when an include is refused.
#        check-layers.sh --directives file
#   Lists the file's include and line directives as the first half reads them, one a line:
#   "<first line>\t<last line>\t<include|computed|line>\t<bracket and name>\t<as written>".
set -u
self=${BASH_SOURCE[0]}

# The walls file's records and the rules, shared by both halves.
rules='
  function refuse(reason) {
    print reason ": " file ":" line ":" text
    status = 1
  }
  function load_walls(   record, n, f, i) {
    while (walls != "" && (getline record < walls) > 0) {
      n = split(record, f, " ")
      if (f[1] == "library") {
        folder[f[2]] = f[3]
        folders++
        folder_lib[folders] = f[2]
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
    # The window-system, device and terminal headers: by the name they are included by, or
    # by where a file really lies, under whichever include folder.
    device_names = "(SDL[^/]*(/.*)?|EGL/.*|linux/.*|sys/ioctl\\.h|termios\\.h|sys/termios\\.h|asm(-generic)?/termbits\\.h)"
    device = "^" device_names "$"
    device_path = "(^|/)" device_names "$"
  }
  # The library of the project file <name> behind the walls, or "": the one that lists it,
  # else the one whose folder holds it (a file added since the walls were written).
  function library_of(name,   i, best) {
    if (name in member) return member[name]
    best = ""
    for (i = 1; i <= folders; i++)
      if (index(name, folder[folder_lib[i]] "/") == 1 &&
          (best == "" || length(folder[folder_lib[i]]) > length(folder[best]))) best = folder_lib[i]
    return best
  }
  # Why <lib> may not include the project file <name>, or "" when it may. <compiled> is 0
  # for a name as written, 1 for a file a file of <lib> opened (its own sources and
  # fragments too).
  function wall(lib, name, compiled) {
    if ((name in private) && private[name] != lib)
      return "it is in the private half of " private[name] ", which only its own sources see"
    if (name in owner) {
      if ((lib, owner[name]) in sees) return ""
      return lib " " (links[lib] == "" ? "links no other library" : "links only " links[lib]) ", not " owner[name]
    }
    if (compiled && ((name in private) || member[name] == lib)) return ""
    return "no library publishes it"
  }
'

# Reads files as the preprocessor does: lines end at a line feed, a carriage return and line
# feed, or a lone carriage return; a byte-order mark before the first is no character; lines
# continued by a backslash are joined; comments become a space (a directive may follow a
# comment at the start of a line, even one that began on an earlier line); a raw string
# hides whatever it holds, over as many lines as it runs; and a line whose first token is
# "#" or "%:" is a directive. Each directive goes to directive(), which the caller writes,
# with the logical line in <s>, its first and last physical lines in <first> and <last>.
reader='
  function blank_state() { incomment = 0; inraw = 0 }
  # <s> with its comments made spaces, string and character literals kept and raw strings
  # made empty; a comment or raw string left open carries over to the next line.
  function uncomment(s,   out, token, ends, before, rest, open) {
    out = ""
    if (inraw) {
      ends = index(s, rawend)
      if (ends == 0) return "x"
      s = substr(s, ends + length(rawend))
      inraw = 0
      out = "x "
    }
    if (incomment) {
      ends = index(s, "*/")
      if (ends == 0) return "x"
      s = substr(s, ends + 2)
      incomment = 0
      out = out (opened_at_start ? " " : "x ")
    }
    while (match(s, /\/\*|\/\/|"|\047/)) {
      before = substr(s, 1, RSTART - 1)
      out = out before
      token = substr(s, RSTART, RLENGTH)
      s = substr(s, RSTART)
      if (token == "//") return out
      if (token == "/*") {
        ends = index(substr(s, 3), "*/")
        if (ends == 0) {
          incomment = 1
          opened_at_start = out ~ /^[ \t\v\f]*$/
          return out
        }
        s = substr(s, ends + 4)
        out = out " "
        continue
      }
      # R"delim( ... )delim", with an encoding prefix or none: nothing in it is read.
      if (token == "\"" && before ~ /(^|[^A-Za-z0-9_])(u8|u|U|L)?R$/) {
        rest = substr(s, 2)
        open = index(rest, "(")
        if (open > 0 && open <= 17 && substr(rest, 1, open - 1) !~ /[ \t\v\f\\)]/) {
          rawend = ")" substr(rest, 1, open - 1) "\""
          rest = substr(rest, open + 1)
          out = out "\"\""
          ends = index(rest, rawend)
          if (ends == 0) { inraw = 1; return out }
          s = substr(rest, ends + length(rawend))
          continue
        }
      }
      # A digit separator (1'"'"'000) opens no character literal.
      if (token == "\047" && before ~ /[A-Za-z0-9_]$/ && before !~ /(^|[^A-Za-z0-9_])(u8|u|U|L)$/) {
        out = out token
        s = substr(s, 2)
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
  # The physical line <p> of the file, from line 1, as read: the byte-order mark taken off.
  function physical(p) {
    if (at == 1) sub(/^\357\273\277/, "", p)
    if (joining) s = joined p
    else { s = p; first = at }
    if (!inraw && s ~ /\\[ \t\v\f]*$/) {
      sub(/\\[ \t\v\f]*$/, "", s)
      joined = s
      joining = 1
      return
    }
    joining = 0
    last = at
    directive()
  }
  # <file> line by line, each record split at its lone carriage returns.
  function read_whole(   record, n, part, i) {
    blank_state()
    joining = 0
    at = 0
    while ((getline record < file) > 0) {
      sub(/\r$/, "", record)
      n = split(record, part, "\r")
      if (n == 0) { n = 1; part[1] = "" }
      for (i = 1; i <= n; i++) { at++; physical(part[i]) }
    }
    if (joining) { joining = 0; last = at; directive() }
    close(file)
  }
  # The kind of the logical line <s> once uncommented: "include", "computed" (an include
  # naming its header through a macro), "line" (#line or a line marker) or "". <operand> is
  # what follows the directive name.
  function kind_of(clean) {
    if (clean ~ /^[ \t\v\f]*(#|%:)[ \t\v\f]*(include_next|include|import)([^A-Za-z0-9_]|$)/) {
      operand = clean
      sub(/^[ \t\v\f]*(#|%:)[ \t\v\f]*(include_next|include|import)[ \t\v\f]*/, "", operand)
      return (operand ~ /^"[^"]*"/ || operand ~ /^<[^>]*>/) ? "include" : "computed"
    }
    if (clean ~ /^[ \t\v\f]*(#|%:)[ \t\v\f]*(line([^A-Za-z0-9_]|$)|[0-9])/) {
      operand = clean
      sub(/^[ \t\v\f]*(#|%:)[ \t\v\f]*(line)?/, "", operand)
      return "line"
    }
    return ""
  }
'

if [ "${1:-}" = "--directives" ]; then
  [ $# -eq 2 ] || { echo "check-layers.sh: --directives file" >&2; exit 2; }
  LC_ALL=C exec awk -v file="$2" "$reader"'
    function directive(   kind, name) {
      kind = kind_of(uncomment(s))
      if (kind == "") return
      name = ""
      if (kind == "include") { match(operand, /^"[^"]*"|^<[^>]*>/); name = substr(operand, 1, RLENGTH - 1) }
      gsub(/\t/, " ", s)
      sub(/^[ \v\f]+/, "", s)
      print first "\t" last "\t" kind "\t" name "\t" s
    }
    BEGIN { read_whole() }'
fi

if [ "${1:-}" = "--compiled" ]; then
  [ $# -ge 7 ] && [ "$6" = "--" ] || { echo "check-layers.sh: --compiled root build walls library -- command" >&2; exit 2; }
  root=$2 build=$3 walls=$4 library=$5
  shift 6
  # The dependency file the compiler was asked for, the object, its source, and the files
  # the command line has the compiler read before the source (-include, -imacros).
  depfile='' object='' source='' previous='' options=''
  for arg in "$@"; do
    case $previous in
      -MF) depfile=$arg ;;
      -o) object=$arg ;;
      -c) source=$arg ;;
      -include | -imacros | --include | --imacros) options+="$previous $arg"$'\n' ;;
    esac
    case $arg in
      -MF?*) depfile=${arg#-MF} ;;
      -include?* | -imacros?*) options+="${arg:0:8} ${arg:8}"$'\n' ;;
      --include=* | --imacros=*) options+="${arg%%=*} ${arg#*=}"$'\n' ;;
    esac
    previous=$arg
  done
  [ -n "$depfile" ] || exec "$@"
  # Compiled with the list of every file opened, nested by who included it (-H, on the
  # compiler's error stream); what else the compiler says is passed on as it is.
  { opened=$("$@" -H 2>&1 1>&3 3>&-); } 3>&1
  status=$?

  # Takes the compiler's files by their real paths, from the folder it ran in (the
  # system's own resolution, where "/proc/self" is this process, in the same folder) and
  # holds each include to the walls. Two ways in: "H", the compiler's -H list on stdin;
  # "E", the object preprocessed (its line markers: "# <line> "<file>" 1" enters a file,
  # "# <line> "<file>" 2" returns to the file that included it), which also shows what the
  # command line included and the lines of the includes.
  judging='
    # The files the compiler opened: the dependency file, one name a word, each with its
    # real path from <reals> (the same words through realpath, one a line), or, for a
    # dependency file that escapes spaces in names, read as make reads it and resolved here.
    function depfile_names(   line, i, j, n, part, name, name_of, k, real_line, escaped) {
      reals = ENVIRON["reals"]
      if (reals != "") split(reals, real_line, "\n")
      k = 0
      while ((getline line < depfile) > 0) {
        n = split(line, part)
        for (i = 1; i <= n; i++) {
          name = part[i]
          k++
          if (name ~ /:$/ || name == "\\") continue
          deps[++dep_count] = name
          if (reals != "") real[tidy(name)] = real_line[k]
        }
        if (reals == "") escaped = escaped line "\n"
      }
      close(depfile)
      if (reals != "") return
      # Escaped: "object: source header... \" lines, where "\ " is a space of a name.
      dep_count = 0
      n = split(escaped, part, "\n")
      for (i = 1; i <= n; i++) {
        line = part[i]
        sub(/\\$/, "", line)
        if (i == 1) sub(/^[^:]*: */, "", line)
        gsub(/\\ /, "\001", line)
        gsub(/\$\$/, "$", line)
        k = split(line, name_of, " ")
        for (j = 1; j <= k; j++) {
          name = name_of[j]
          gsub(/\001/, " ", name)
          deps[++dep_count] = name
          want(name)
        }
      }
    }
    # A name with its "." steps and doubled slashes taken out, which no link can change.
    function tidy(name) {
      if (!index(name, "./") && !index(name, "//")) return name
      while (sub(/\/\.\//, "/", name)) {}
      sub(/^\.\//, "", name)
      gsub(/\/\/+/, "/", name)
      return name
    }
    function want(name) {
      name = tidy(name)
      if (name in real || name == "") return
      real[name] = ""
      wanted[++wanted_count] = name
    }
    function real_of(name) { return real[tidy(name)] }
    function quoted(name) {
      gsub(/\047/, "\047\\\047\047", name)
      return "\047" name "\047"
    }
    # Every name not in the dependency file through realpath at once, in this folder.
    function resolve(   command, i) {
      if (!wanted_count) return
      command = "realpath -m --"
      for (i = 1; i <= wanted_count; i++) command = command " " quoted(wanted[i])
      i = 0
      while ((command | getline got) > 0) real[wanted[++i]] = got
      close(command)
    }
    # 1 and <rel> the name from the project root for a file of the tree, 0 for a file the
    # build made, -1 for a file outside both (the system).
    function where(path) {
      if (index(path, real_build "/") == 1) return 0
      if (index(path, real_root "/") == 1) { rel = substr(path, length(real_root) + 2); return 1 }
      return -1
    }
    # How the file <path> (real) is named in a message.
    function shown(path,   s) {
      if (where(path) == 1) return rel
      if (where(path) == 0) return "<build>" substr(path, length(real_build) + 1)
      for (s = 1; s <= searches; s++)
        if (index(path, search[s]) == 1) return substr(path, length(search[s]) + 1)
      return path
    }
    function cross(why) {
      refusals++
      refused_edge[refusals] = e
      refused_file[refusals] = file
      refused_lib[refusals] = lib
      refused_why[refusals] = why
    }
    # The include of entry <e> by entry <p> (0 the source, -1 the command line), both real.
    # The source and the command line are the object s library s, whatever the source s
    # path; a header is its own library s, by where it really lies.
    function judge(p,   by, child, kind) {
      if (p > 0 && entry_where[p] != 1) return
      by = p > 0 ? entry_real[p] : real_source
      file = by
      if (p > 0) {
        where(by)
        lib = library_of(rel)
        if (lib == "" || !(lib in folder)) return
      } else if (!((lib = library) in folder)) { lib = ""; cross("no library " library " in the walls file"); return }
      child = entry_real[e]
      kind = entry_where[e]
      if (kind == 0) return
      if (kind == 1) {
        where(child)
        header = rel
        if (header ~ /^platform\// && by !~ /_pf\.(h|cpp|inc)$/)
          cross("only the _pf halves of classes include platform/ headers")
        why = wall(lib, header, 1)
        if (why != "") cross(why)
      } else if (child ~ device_path)
        cross("it is a window-system or device header, which only the platform includes")
    }
    BEGIN {
      load_walls()
      depfile_names()
      want(source)
      if (mode == "E") {
        while ((getline line < folders_file) > 0) { sub(/^ +/, "", line); folder_line[++folder_lines] = line; want(line) }
        n = split(ENVIRON["options"], option_line, "\n")
        for (i = 1; i <= n; i++) if (option_line[i] != "") { options_count++; option_text[options_count] = option_line[i]; option_file[options_count] = substr(option_line[i], index(option_line[i], " ") + 1); want(option_file[options_count]) }
      }
      context = 0
    }
    # The -H list: dots for the depth, then the file; what else is on the stream is the
    # compiler speaking, bar the list of files that lack include guards.
    mode == "H" && /^\.+ / {
      depth = index($0, " ") - 1
      entry[++entries] = substr($0, depth + 2)
      want(entry[entries])
      parent[entries] = depth > 1 ? at_depth[depth - 1] : 0
      at_depth[depth] = entries
      next
    }
    mode == "H" && /^Multiple include guards may be useful for:$/ { guards = 1; next }
    mode == "H" && $0 == "" { blanks++; next }
    mode == "H" {
      if (!guards || $0 ~ /:[0-9]+(:[0-9]+)?: /) {
        for (; blanks > 0; blanks--) print "" > "/dev/stderr"
        print > "/dev/stderr"
      }
      blanks = 0
      next
    }
    # Line markers, flags after the name: 1 enters a file, 2 returns; none renames the file
    # open or puts a line right, or at the top names the command line or the source.
    mode == "E" && /^# [0-9]+ "/ {
      name = $0; sub(/^# [0-9]+ "/, "", name)
      flags = name; sub(/^.*"/, "", flags)
      sub(/"[ 0-9]*$/, "", name)
      gsub(/\\"/, "\"", name); gsub(/\\\\/, "\\", name)
      split(flags, flag, " ")
      if (flag[1] == "1") {
        entry[++entries] = name
        want(name)
        parent[entries] = depth > 0 ? stack[depth] : (context ? -1 : 0)
        stack[++depth] = entries
      } else if (flag[1] == "2") {
        if (depth > 0) { line_of[stack[depth]] = $2 - 1; depth-- }
        if (depth == 0) context = name == "<command-line>"
      } else if (depth == 0) context = name == "<command-line>" || name == "<built-in>"
    }
    END {
      if (mode == "H" && status != 0) exit status
      resolve()
      real_source = real_of(source)
      # The include folders, longest first, name a system header.
      for (i = 1; i <= folder_lines; i++) {
        path = real_of(folder_line[i]) "/"
        for (s = ++searches; s > 1 && length(search[s - 1]) < length(path); s--) search[s] = search[s - 1]
        search[s] = path
      }
      for (i = 1; i <= dep_count; i++) really_opened[real_of(deps[i])] = 1
      # A file the compiler never opened is a line marker only; what it seems to include,
      # the file that holds the marker did, or the command line ("<command line>" and
      # "<built-in>", which some compilers enter as files). No system header includes a
      # project file.
      for (e = 1; e <= entries; e++) {
        entry_real[e] = real_of(entry[e])
        entry_where[e] = where(entry_real[e])
        p = parent[e]
        while (p > 0 && !(entry_real[p] in really_opened)) p = entry[p] ~ /^<.*>$/ ? -1 : parent[p]
        if (entry_where[e] >= 0)
          while (p > 0 && entry_where[p] < 0) p = parent[p]
        parent[e] = p
        listed[entry_real[e]] = 1
      }
      for (e = 1; e <= entries; e++)
        if (entry_real[e] in really_opened) judge(parent[e])
      if (mode == "H") {
        # What the command line included (-include) is not in the list: it needs the
        # object preprocessed to be judged.
        for (i = 1; i <= dep_count; i++) {
          path = real_of(deps[i])
          if ((path in listed) || path == real_source) continue
          if (where(path) == 1 || path ~ device_path) unlisted = 1
        }
        for (r = 1; r <= refusals; r++)
          print shown(refused_file[r]) ": " (refused_lib[r] == "" ? "" : folder[refused_lib[r]] " may not include " shown(real_of(entry[refused_edge[r]])) ": ") refused_why[r]
        exit refusals ? 1 : unlisted ? 3 : 0
      }
      for (r = 1; r <= refusals; r++) {
        e = refused_edge[r]
        p = parent[e]
        header = shown(real_of(entry[e]))
        if (refused_lib[r] == "") { print shown(refused_file[r]) ": " refused_why[r]; continue }
        if (p < 0) {
          # Given on the command line: which option.
          how = "  given by an option of the compiler command"
          for (o = 1; o <= options_count; o++)
            if (real_of(option_file[o]) == real_of(entry[e]) || substr(entry[e], length(entry[e]) - length(option_file[o])) == "/" option_file[o])
              how = "  given by the option " option_text[o]
          print shown(refused_file[r]) ": " folder[refused_lib[r]] " may not include " header ": " refused_why[r]
          print how
          continue
        }
        place = placed(refused_file[r], e)
        print shown(refused_file[r]) (place_line == "" ? "" : ":" place_line) ": " folder[refused_lib[r]] " may not include " header ": " refused_why[r]
        chain = place
        for (up = p; up > 0; up = parent[up])
          chain = chain ", from " shown(parent[up] > 0 ? real_of(entry[parent[up]]) : real_source) (line_of[up] ? ":" line_of[up] : "")
        print "  " chain
      }
      exit 1
    }
    # Where in <path> (real) the include of entry <e> is: sets place_line and returns how it
    # reads. The preprocessor line is the file s own unless the file renumbers its lines;
    # then the only directive that can name the header, if there is one.
    function placed(path, e,   command, record, f, i, renumbers, count, candidates, computed, at_line, computed_at, named) {
      command = quoted(self) " --directives " quoted(path)
      count = 0; renumbers = 0; candidates = 0; computed = 0
      while ((command | getline record) > 0) {
        split(record, f, "\t")
        count++
        first_of[count] = f[1]; last_of[count] = f[2]; kind_at[count] = f[3]; name_at[count] = substr(f[4], 2); written_at[count] = f[5]
        if (f[3] == "line") renumbers = 1
      }
      close(command)
      place_line = ""
      if (!renumbers && line_of[e] > 0) {
        place_line = line_of[e]
        for (i = 1; i <= count; i++)
          if (first_of[i] <= place_line && place_line <= last_of[i]) { place_line = first_of[i]; return "as written: " written_at[i] }
        return "as written: ?"
      }
      named = entry[e]
      for (i = 1; i <= count; i++) {
        if (kind_at[i] == "include" && (named == name_at[i] || substr(named, length(named) - length(name_at[i])) == "/" name_at[i])) { candidates++; at_line = i }
        if (kind_at[i] == "computed") { computed++; computed_at = i }
      }
      if (candidates == 1) { place_line = first_of[at_line]; return "as written: " written_at[at_line] }
      if (candidates == 0 && computed == 1) { place_line = first_of[computed_at]; return "as written: " written_at[computed_at] }
      return "at a line not known: the file renumbers its lines (#line or a line marker)"
    }
  '
  # The real paths of the tree, the build and of every word of the dependency file, one a
  # line. A folder is resolved by going there (cd -P, as the system resolves it); a file
  # that is a link, by realpath, bar an include folder's link to the tree's file of the same
  # name (-ef: the same file), which the build made. A name through /proc or /dev, and a
  # dependency file that escapes a space in a name, are left to realpath whole.
  here=$PWD
  unset CDPATH
  cd -P -- "$root" && real_root=$PWD && cd -P -- "$build" && real_build=$PWD && cd -- "$here" || exit 2
  reals=''
  if [ $status -eq 0 ] && [ -r "$depfile" ]; then
    words=$(<"$depfile")
    if [[ $words != *'\ '* && $words != *'$$'* ]]; then
      declare -A folder_real=()
      lines=() links=() link_at=()
      set -f
      # shellcheck disable=SC2086
      for word in $words; do
        case $word in
          *: | '\') lines+=(''); continue ;;
          /proc/* | /dev/*) link_at+=(${#lines[@]}) links+=("$word") lines+=(''); continue ;;
          /*) ;;
          *) word=$here/$word ;;
        esac
        dir=${word%/*}
        if [ -z "${folder_real[$dir]+set}" ]; then
          if cd -P -- "${dir:-/}" 2>/dev/null; then folder_real[$dir]=${PWD%/}; else folder_real[$dir]=$dir; fi
        fi
        path=${folder_real[$dir]}/${word##*/}
        if [[ $path == "$real_build"/include/*/* ]]; then
          rest=$real_root/${path#"$real_build"/include/*/}
          if [[ $path -ef $rest ]]; then
            [[ -L $rest ]] || { lines+=("$rest"); continue; }
            path=$rest
          fi
        fi
        [[ -L $path ]] || { lines+=("$path"); continue; }
        link_at+=(${#lines[@]}) links+=("$path") lines+=('')
      done
      set +f
      cd -- "$here" || exit 2
      # The links found, through realpath at once, each in its place.
      if [ ${#links[@]} -gt 0 ]; then
        mapfile -t resolved < <(realpath -m -- "${links[@]}")
        for i in "${!link_at[@]}"; do lines[${link_at[$i]}]=${resolved[$i]}; done
      fi
      printf -v reals '%s\n' "${lines[@]}"
    fi
  fi
  export reals options
  verdict=$(LC_ALL=C awk -v mode=H -v real_root="$real_root" -v real_build="$real_build" -v walls="$walls" \
    -v library="$library" -v source="$source" -v depfile="$depfile" -v self="$self" -v status="$status" \
    "$rules$judging" <<<"$opened")
  result=$?
  [ $status -ne 0 ] && exit $status
  [ $result -eq 0 ] && exit 0
  # A refused object is no object: whatever the build tool, the next build compiles it again.
  refused() {
    [ -z "$object" ] || rm -f -- "$object"
    exit 1
  }

  # Preprocess the object again, without the dependency file and its warnings, for the lines
  # of the includes and what the command line included; the compiler's search list (-v)
  # names a system header.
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
  if "${command[@]}" -w -v -o "$tmp/pp" 2>"$tmp/search" && [ -s "$tmp/pp" ]; then
    sed -n '/^#include <\.\.\.> search starts here:/,/^End of search list/{/^ /p}' "$tmp/search" >"$tmp/folders"
    traced=$(LC_ALL=C awk -v mode=E -v real_root="$real_root" -v real_build="$real_build" -v walls="$walls" \
      -v library="$library" -v source="$source" -v depfile="$depfile" -v self="$self" \
      -v folders_file="$tmp/folders" -v status=0 "$rules$judging" <"$tmp/pp")
    [ $? -eq 1 ] && [ -n "$traced" ] && { printf '%s\n' "$traced"; refused; }
  fi
  # Not traced, or the trace shows nothing refused: what the list showed, without lines.
  [ $result -eq 3 ] && exit 0
  printf '%s\n' "$verdict"
  echo "  (the line is not known: the object could not be traced)"
  refused
fi

root=${1:-"$(dirname "$0")/.."}
walls=${2:-}
library=${3:-}
if [ $# -gt 3 ]; then shift 3; files=("$@"); else files=(); fi
if [ -n "$walls" ]; then
  [ -r "$walls" ] || { echo "check-layers.sh: cannot read the walls file $walls" >&2; exit 2; }
  walls=$(cd "$(dirname "$walls")" && pwd)/$(basename "$walls")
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
[ ${#files[@]} -eq 0 ] && exit 0

# One grep and one awk read every file. grep gives the directive lines and those that need
# the file read whole: a comment opened, a line continued, a raw string, a lone carriage
# return ("file:line:text"); most files are read by their directive lines alone.
export LC_ALL=C
cr=$'\r' bom=$'\xef\xbb\xbf'
grep -nE "${search[@]}" "^($bom)?[[:space:]]*(#|%:)|/\\*|\\\\[[:space:]]*\$|R\"|$cr." -- "${files[@]}" |
  awk -v library="$library" -v walls="$walls" "$rules$reader"'
  # The logical line <s> of <file>, lines <first> to <last>: an include directive is judged.
  function directive(   kind, clean, n, tokens, i) {
    clean = uncomment(s)
    kind = kind_of(clean)
    if (kind == "" || kind == "computed") return
    line = first
    text = s
    if (kind == "line") {
      # A line marker: "# <line> "<name>" <flags>"; 1 enters a file, 2 leaves one.
      if (!match(operand, /^[0-9]+[ \t\v\f]+"([^"\\]|\\.)*"/)) return
      n = split(substr(operand, RLENGTH + 1), tokens, /[ \t\v\f]+/)
      for (i = 1; i <= n; i++)
        if (tokens[i] == "1" || tokens[i] == "2")
          refuse("line marker entering or leaving a file (it rewrites who included what)")
      return
    }
    match(operand, /^"[^"]*"|^<[^>]*>/)
    bracket = substr(operand, 1, 1)
    header = substr(operand, 2, RLENGTH - 2)
    lib = library != "" ? library : member[file]
    judge()
  }
  function cross(why) {
    print file ":" line ": " folder[lib] " may not include " header ": " why
    status = 1
  }
  # One include as written: its spelling, then the walls.
  function judge(   relative, named_device, why) {
    named_device = header ~ device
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
    if (lib == "") return
    if (!(lib in folder)) {
      print file ":" line ": no library " lib " in the walls file"
      status = 1
      return
    }
    why = wall(lib, header, 0)
    if (why != "") cross(why)
  }
  BEGIN { load_walls() }
  {
    file = $0
    sub(/:[0-9]+:.*/, "", file)
    s = substr($0, length(file) + 2)
    at = s
    sub(/:.*/, "", at)
    s = substr(s, length(at) + 2)
    at += 0
    if (!(file in listed)) order[++files] = file
    listed[file] = 1
    if (index(s, "/*") || s ~ /\\[ \t\v\f\r]*$/ || index(s, "R\"") || s ~ /\r./) whole[file] = 1
    else if (!(file in whole)) {
      count[file]++
      at_line[file, count[file]] = at
      at_text[file, count[file]] = s
    }
  }
  END {
    for (f = 1; f <= files; f++) {
      file = order[f]
      if (file in whole) read_whole()
      else for (k = 1; k <= count[file]; k++) {
        at = at_line[file, k]
        blank_state()
        joining = 0
        p = at_text[file, k]
        sub(/\r$/, "", p)
        physical(p)
      }
    }
    exit status
  }'
