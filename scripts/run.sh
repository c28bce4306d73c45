#!/usr/bin/env bash
# Sets up, builds and runs the game in the desktop host (a window).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
if [ ! -x build/host/mwhost ] || [ ! -f build/game/libfieldtrip.so ]; then
  echo "The desktop host and the game module are not built yet; only the engine and its tests exist so far."
  exit 0
fi
exec ./build/host/mwhost --module build/game/libfieldtrip.so "$@"
