#!/usr/bin/env bash
# Installs every Debian package the project builds, tests, fuzzes and benchmarks with.
# Quick when everything is already there: apt is only called for what is missing.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config python3
  zlib1g-dev libdeflate-dev libboost-dev libglibmm-2.4-dev
  libgles-dev libegl-dev libgles1 libegl-mesa0 libgl1-mesa-dri
  libsdl2-dev libvorbis-dev libogg-dev libtheora-dev libspeexdsp-dev libpng-dev libx11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb clang libclang-rt-14-dev strace util-linux
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
