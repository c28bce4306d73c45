#!/usr/bin/env bash
# The include check of engine/, framework/ and game/ (headers, sources and the .inc
# fragments a source includes beside it). It refuses, printing file:line and why:
#   - a header not named by its path from the project root, in quotes: a "../" or absolute
#     path, which the compiler would resolve beside the including file, past the include
#     folders; a name that starts at no root folder ("WorldShared.h", "shells/Shell.h"),
#     which it would find beside the including file too; a project header in angle brackets.
#     Only an .inc fragment is named bare, beside its source;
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
#     The per-library include folders would refuse them too, but only as "No such file".
# The build runs it before any library compiles (target mw_layer_check).
# Usage: check-layers.sh [root [walls [library file...]]]
#   root     the project root (by default this script's project);
#   walls    the walls file; without it the walls are not checked;
#   library  with files: check those files, as files of that library, instead of the tree.
# Exit status 1 when a line is refused, 2 on a bad root or walls file.
set -u
root=${1:-"$(dirname "$0")/.."}
walls=${2:-}
library=${3:-}
if [ $# -gt 3 ]; then shift 3; files=("$@"); else files=(); fi
if [ -n "$walls" ]; then
  [ -r "$walls" ] || { echo "check-layers.sh: cannot read the walls file $walls" >&2; exit 2; }
  walls=$(cd "$(dirname "$walls")" && pwd)/$(basename "$walls")
fi
cd "$root" || exit 2

# Every include line of the checked files, as file:line:text, goes through one awk pass.
if [ ${#files[@]} -gt 0 ]; then
  grep -HnE '^[[:space:]]*#[[:space:]]*include' "${files[@]}"
else
  folders=()
  for folder in engine framework game; do
    [ -d "$folder" ] && folders+=("$folder")
  done
  [ ${#folders[@]} -gt 0 ] || exit 0
  grep -rnE '^[[:space:]]*#[[:space:]]*include' "${folders[@]}" --include='*.h' --include='*.cpp' --include='*.inc'
fi | awk -v library="$library" -v walls="$walls" '
  function refuse(reason) {
    print reason ": " $0
    status = 1
  }
  # A wall crossed, in words: "<file>:<line>: <folder> may not include <header>: <why>".
  function cross(why) {
    print file ":" line ": " folder[lib] " may not include " header ": " why
    status = 1
  }
  BEGIN {
    # The walls file: library, sees, header, private and source records.
    while (walls != "" && (getline record < walls) > 0) {
      n = split(record, f)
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
    # The window-system and device headers, as named inside <> or "".
    device = "(SDL[^\">]*|EGL/[^\">]*|linux/[^\">]*|sys/ioctl\\.h|termios\\.h)"
  }
  {
    colon = index($0, ":")
    file = substr($0, 1, colon - 1)
    rest = substr($0, colon + 1)
    line = substr(rest, 1, index(rest, ":") - 1)
    text = substr(rest, index(rest, ":") + 1)
    quoted = text ~ /include[[:space:]]*"/
    relative = text ~ /include[[:space:]]*"(\/|\.\.?\/|[^"]*\/\.\.?\/)/
    named_device = text ~ ("include[[:space:]]*(<" device ">|\"" device "\")")
    if (relative)
      refuse("relative or absolute include path (name it from the project root)")
    # A quoted name from no root folder, which the compiler would find beside the including
    # file; relative, absolute and device names have reasons of their own.
    if (quoted && !relative && !named_device &&
        text !~ /include[[:space:]]*"((engine|framework|game|platform)\/|[^"\/]*\.inc")/)
      refuse("header named without its root (name it from the project root, a system header in angle brackets)")
    if (text ~ /include[[:space:]]*<(engine|framework|game|platform|host|tests|tools)\//)
      refuse("project header in angle brackets")
    if (text ~ /include[[:space:]]*["<]platform\// && file !~ /_pf\.(h|cpp|inc)$/)
      refuse("platform header outside a _pf half")
    if (named_device)
      refuse("window-system or device header")

    if (walls == "" || text !~ /include[[:space:]]*"(engine|framework|game|platform)\//) next
    lib = library != "" ? library : member[file]
    if (lib == "") next
    if (!(lib in folder)) {
      print file ":" line ": no library " lib " in the walls file"
      status = 1
      next
    }
    header = substr(text, index(text, "\"") + 1)
    header = substr(header, 1, index(header, "\"") - 1)
    if ((header in private) && private[header] != lib)
      cross("it is in the private half of " private[header] ", which only its own sources see")
    else if (!(header in owner))
      cross("no library publishes it")
    else if (!((lib, owner[header]) in sees))
      cross(lib " " (links[lib] == "" ? "links no other library" : "links only " links[lib]) ", not " owner[header])
  }
  END { exit status }'
