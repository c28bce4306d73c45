#!/usr/bin/env bash
# Checks what the per-library include folders cannot, over engine/, framework/ and game/:
#   - headers are named by their path from the project root, in quotes: no "../" or
#     absolute path, which the compiler would resolve beside the including file, past the
#     include folders; no project header in angle brackets;
#   - only the _pf halves of classes include platform/ headers;
#   - nothing includes an SDL, EGL or POSIX-device header.
# The build runs it (target mw_layer_check). Usage: check-layers.sh [root], root being the
# project root by default. Prints each offending line; exit status 1 when there is one.
set -u
root=${1:-"$(dirname "$0")/.."}
cd "$root" || exit 2
status=0
folders=()
for folder in engine framework game; do
  [ -d "$folder" ] && folders+=("$folder")
done
[ ${#folders[@]} -gt 0 ] || exit 0

# Every include line of the checked folders, as file:line:text.
includes() {
  grep -rnE '^[[:space:]]*#[[:space:]]*include' "${folders[@]}" --include='*.h' --include='*.cpp'
}

refuse() {
  local reason=$1
  while IFS= read -r line; do
    echo "$reason: $line"
    status=1
  done
}

refuse "relative or absolute include path (name it from the project root)" < <(
  includes | grep -E 'include[[:space:]]*"(/|\.\.?/|[^"]*/\.\.?/)')
refuse "project header in angle brackets" < <(
  includes | grep -E 'include[[:space:]]*<(engine|framework|game|platform|host|tests|tools)/')
refuse "platform header outside a _pf half" < <(
  includes | grep -E 'include[[:space:]]*["<]platform/' | grep -vE '^[^:]*_pf\.(h|cpp):')
refuse "window-system or device header" < <(
  includes | grep -E 'include[[:space:]]*<(SDL[^>]*|EGL/[^>]*|linux/[^>]*|sys/ioctl\.h|termios\.h)>')
exit $status
