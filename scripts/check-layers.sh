#!/usr/bin/env bash
# The include check of engine/, framework/ and game/. It refuses, printing file:line and why:
#   - a header not named by its path from the project root, in quotes: a "../" or absolute
#     path, which the compiler would resolve beside the including file, past the include
#     folders; a project header in angle brackets;
#   - a platform/ header included anywhere but in the _pf halves of classes;
#   - an SDL, EGL or POSIX-device header;
#   - given the walls file the build writes (cmake/Layers.cmake), an include that crosses a
#     wall: a quoted engine/, framework/ or game/ header that neither the including file's
#     library nor a library it links publishes, worded as
#       "engine/scene may not include framework/scene/SceneManager.h: mw_scene links only
#        mw_core, not mw_fw_scene".
#     The per-library include folders would refuse it too, but only as "No such file".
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

# Every include line of the checked files, as file:line:text.
if [ ${#files[@]} -gt 0 ]; then
  lines=$(grep -HnE '^[[:space:]]*#[[:space:]]*include' "${files[@]}")
else
  folders=()
  for folder in engine framework game; do
    [ -d "$folder" ] && folders+=("$folder")
  done
  [ ${#folders[@]} -gt 0 ] || exit 0
  lines=$(grep -rnE '^[[:space:]]*#[[:space:]]*include' "${folders[@]}" --include='*.h' --include='*.cpp')
fi
[ -n "$lines" ] || exit 0

status=0
refuse() {
  local reason=$1
  while IFS= read -r line; do
    echo "$reason: $line"
    status=1
  done
}

refuse "relative or absolute include path (name it from the project root)" < <(
  grep -E 'include[[:space:]]*"(/|\.\.?/|[^"]*/\.\.?/)' <<<"$lines")
refuse "project header in angle brackets" < <(
  grep -E 'include[[:space:]]*<(engine|framework|game|platform|host|tests|tools)/' <<<"$lines")
refuse "platform header outside a _pf half" < <(
  grep -E 'include[[:space:]]*["<]platform/' <<<"$lines" | grep -vE '^[^:]*_pf\.(h|cpp):')
refuse "window-system or device header" < <(
  grep -E 'include[[:space:]]*<(SDL[^>]*|EGL/[^>]*|linux/[^>]*|sys/ioctl\.h|termios\.h)>' <<<"$lines")

if [ -n "$walls" ]; then
  # The walls file first, then the project includes as file:line:text.
  crossings=$(grep -E 'include[[:space:]]*"(engine|framework|game)/' <<<"$lines" |
    awk -v library="$library" '
      FNR == NR {
        if ($1 == "library") {
          folder[$2] = $3
          links[$2] = ""
          for (i = 4; i <= NF; i++) links[$2] = links[$2] (i > 4 ? ", " : "") $i
        } else if ($1 == "sees") {
          for (i = 3; i <= NF; i++) sees[$2, $i] = 1
        } else if ($1 == "header") {
          owner[$3] = $2
          member[$3] = $2
        } else if ($1 == "source") {
          member[$3] = $2
        }
        next
      }
      {
        colon = index($0, ":")
        file = substr($0, 1, colon - 1)
        rest = substr($0, colon + 1)
        line = substr(rest, 1, index(rest, ":") - 1)
        lib = library != "" ? library : member[file]
        if (lib == "") next
        if (!(lib in folder)) { print file ":" line ": no library " lib " in the walls file"; next }
        text = substr(rest, index(rest, ":") + 1)
        start = index(text, "\"")
        header = substr(text, start + 1)
        header = substr(header, 1, index(header, "\"") - 1)
        if (!(header in owner)) {
          print file ":" line ": " folder[lib] " may not include " header ": no library publishes it"
        } else if (!((lib, owner[header]) in sees)) {
          linked = links[lib] == "" ? "links no other library" : "links only " links[lib]
          print file ":" line ": " folder[lib] " may not include " header ": " lib " " linked ", not " owner[header]
        }
      }' "$walls" -)
  if [ -n "$crossings" ]; then
    echo "$crossings"
    status=1
  fi
fi
exit $status
