#!/usr/bin/env bash
# Fuzzes the compiler for the given number of seconds (default 60):
#   scripts/fuzz.sh [SECONDS] [both|libfuzzer|grammar] [SEED]
# libfuzzer: the fuzz target (clang, libFuzzer, ASan and UBSan, built in
#   build-fuzz) compiles mutated programs in memory. Seeds: every program
#   under tests/programs and tests/fuzz/reproducers, with the dictionary
#   tests/fuzz/kestra.dict. New inputs go to build-fuzz/corpus.
# grammar: programs generated from a grammar of the built statements
#   (tests/fuzz/grammar_fuzz.py, deterministic for a seed) are compiled and
#   assembled by the release binary build/kestra; one that compiles but
#   fails in the assembler, or crashes the compiler, is a finding.
# both (the default) gives each mode half the time.
# Findings go to build-fuzz/findings. KESTRA_FUZZ_FLAGS adds options to
# libFuzzer's command line (e.g. -entropic=0).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
mode="${2:-both}"
seed="${3:-1}"
case "$mode" in
  both | libfuzzer | grammar) ;;
  *) echo "usage: $0 [SECONDS] [both|libfuzzer|grammar] [SEED]" >&2; exit 2 ;;
esac

need=()
command -v clang++ >/dev/null || need+=(clang)
ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 ||
  need+=(libclang-rt-14-dev)
command -v cmake >/dev/null || need+=(cmake)
command -v gpasm >/dev/null || need+=(gputils)
command -v python3 >/dev/null || need+=(python3)
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}" >/dev/null
fi

jobs=$(nproc)
[ "$jobs" -le 8 ] || jobs=8
mkdir -p build-fuzz/corpus build-fuzz/findings

lib_seconds=$seconds
gram_seconds=$seconds
if [ "$mode" = both ]; then
  lib_seconds=$(((seconds + 1) / 2))
  gram_seconds=$((seconds - lib_seconds))
fi

status=0
summary=()

if [ "$mode" != grammar ]; then
  cmake -S . -B build-fuzz -DKESTRA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ >/dev/null
  cmake --build build-fuzz -j"$jobs" --target kestra_fuzz
  log=build-fuzz/libfuzzer.log
  set +e +o pipefail
  # shellcheck disable=SC2086
  build-fuzz/tests/fuzz/kestra_fuzz -seed="$seed" ${KESTRA_FUZZ_FLAGS:-} \
    -max_total_time="$lib_seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
    -dict=tests/fuzz/kestra.dict -artifact_prefix=build-fuzz/findings/ -print_final_stats=1 \
    build-fuzz/corpus tests/programs tests/fuzz/reproducers 2>&1 | tee "$log" |
    grep -E "^#[0-9]+[[:space:]]+(pulse|DONE)|ERROR|SUMMARY|Test unit written"
  lib_status=${PIPESTATUS[0]}
  set -e -o pipefail
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  found="no finding"
  [ "$lib_status" -eq 0 ] || { found="a finding (see $log)"; status=1; }
  summary+=("libfuzzer: ${runs:-?} inputs, ${rate:-?} inputs/s, $found")
fi

if [ "$mode" != libfuzzer ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$jobs" --target kestra
  gram_jobs=$((jobs / 2))
  [ "$gram_jobs" -ge 1 ] || gram_jobs=1
  # The sanitized compiler of the fuzz build, when there, tells crashes apart.
  explain=()
  [ ! -x build-fuzz/kestra ] || explain=(--sanitized build-fuzz/kestra)
  gram_status=0
  line=$(python3 tests/fuzz/grammar_fuzz.py --kestra build/kestra --seconds "$gram_seconds" \
    --seed "$seed" --jobs "$gram_jobs" --findings build-fuzz/findings "${explain[@]}" |
    tee /dev/stderr | tail -n 1) || gram_status=$?
  [ "$gram_status" -eq 0 ] || status=1
  summary+=("$line")
fi

echo "--- fuzz summary"
printf '%s\n' "${summary[@]}"
exit $status
