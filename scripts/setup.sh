#!/usr/bin/env bash
# Installs what the build needs (Debian), then builds.
#   setup.sh            everything: the compiler, its INC folder and the tests
#   setup.sh compiler   only the compiler and its INC folder
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-all}
case $mode in
  all|compiler) ;;
  *) echo "usage: $0 [compiler]" >&2; exit 2 ;;
esac
need=()
command -v g++ >/dev/null || need+=(g++)
command -v cmake >/dev/null || need+=(cmake)
command -v gpasm >/dev/null || need+=(gputils)
if [ "$mode" = all ]; then
  command -v gpsim >/dev/null || need+=(gpsim)
  [ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
fi
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}" >/dev/null
fi
if [ "$mode" = all ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRA_TESTS=ON >/dev/null
  cmake --build build -j"$(nproc)"
else
  # The tests stay configured where GoogleTest is installed, but only the
  # compiler (with the INC folder it depends on) is built.
  tests=OFF
  [ -f /usr/include/gtest/gtest.h ] && tests=ON
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRA_TESTS=$tests >/dev/null
  cmake --build build -j"$(nproc)" --target kestra
fi
