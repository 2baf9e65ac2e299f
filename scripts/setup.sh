#!/usr/bin/env bash
# Installs what the build needs (Debian), then builds in build/.
#   setup.sh            everything: the compiler, its INC folder and the tests
#   setup.sh compiler   only the compiler and its INC folder (the tests are
#                       neither configured nor built)
# JOBS=N limits the build to N parallel jobs (default: the number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-all}
case $mode in
  all|compiler) ;;
  *) echo "usage: $0 [compiler]" >&2; exit 2 ;;
esac
jobs=${JOBS:-$(nproc)}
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
# Both modes build the same type, so the tests after the example rebuild
# nothing of the compiler. Release: optimised, without debug information.
if [ "$mode" = all ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKESTRA_TESTS=ON >/dev/null
  cmake --build build -j"$jobs"
else
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKESTRA_TESTS=OFF >/dev/null
  cmake --build build -j"$jobs" --target kestra
fi
