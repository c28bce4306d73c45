#!/usr/bin/env bash
# Checks what the per-library include folders cannot: only the _pf halves of engine,
# framework and game classes include platform/ headers, and none of them includes an SDL,
# EGL or POSIX-device header. Prints each offending line; exit status 1 when there is one.
set -u
cd "$(dirname "$0")/.."
status=0
while IFS= read -r line; do
  echo "platform header outside a _pf half: $line"
  status=1
done < <(grep -rnE '#include[[:space:]]+"platform/' engine framework game --include='*.h' --include='*.cpp' |
         grep -vE '^[^:]*_pf\.(h|cpp):')
while IFS= read -r line; do
  echo "window-system or device header: $line"
  status=1
done < <(grep -rnE '#include[[:space:]]+<(SDL[^>]*|EGL/[^>]*|linux/[^>]*|sys/ioctl\.h|termios\.h)>' engine framework game \
           --include='*.h' --include='*.cpp')
exit $status
