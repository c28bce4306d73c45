#!/usr/bin/env bash
# Sets up, builds and runs the game in the desktop host (a window).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
if [ ! -f build/game/libfieldtrip.so ]; then
  echo "The game module is not built yet; the engine, the desktop host and their tests are."
  echo "The host can run its test module: build/host/mwhost --module build/tests/hostmodule/libmwhostmodule.so"
  exit 0
fi
exec ./build/host/mwhost --module build/game/libfieldtrip.so "$@"
