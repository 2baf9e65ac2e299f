#!/usr/bin/env bash
# Builds the fuzz target (clang, libFuzzer, ASan and UBSan) in build-fuzz and
# runs it for the given number of seconds (default 60). Seeds: the programs
# of tests/programs and the reproducers of tests/fuzz/reproducers. New inputs
# go to build-fuzz/corpus, findings to build-fuzz/findings.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

need=()
command -v clang++ >/dev/null || need+=(clang)
ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 ||
  need+=(libclang-rt-14-dev)
command -v cmake >/dev/null || need+=(cmake)
command -v gpasm >/dev/null || need+=(gputils)
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}" >/dev/null
fi

jobs=$(nproc)
[ "$jobs" -le 8 ] || jobs=8
cmake -S . -B build-fuzz -DKESTRA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j"$jobs" --target kestra_fuzz

mkdir -p build-fuzz/corpus build-fuzz/findings
exec build-fuzz/tests/fuzz/kestra_fuzz \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
  -dict=tests/fuzz/kestra.dict -artifact_prefix=build-fuzz/findings/ -print_final_stats=1 \
  build-fuzz/corpus tests/programs tests/fuzz/reproducers
