#!/usr/bin/env bash
# Fuzzes the compiler for the given number of seconds (default 60):
#   scripts/fuzz.sh [SECONDS] [both|libfuzzer|grammar|values] [SEED] [CORE]
# libfuzzer: the fuzz target (clang, libFuzzer, ASan and UBSan, built in
#   build-fuzz) compiles mutated programs in memory. Seeds: every program
#   under tests/programs and tests/fuzz/reproducers, with the dictionary
#   tests/fuzz/kestra.dict. New inputs go to build-fuzz/corpus. It runs in
#   fork mode: a crash is written to the findings and the run goes on.
# grammar: programs generated from a grammar of every statement
#   (tests/fuzz/grammar_fuzz.py, deterministic for a seed) on parts of the
#   12-, 14- and 16-bit cores (CORE 12, 14 or 16: one of them) are compiled
#   and assembled by the release binary build/kestra; one that compiles but
#   fails in the assembler, or crashes the compiler, is a finding.
# values: arithmetic programs are compiled and run in gpsim on each core
#   (or CORE); RAM at their end that differs from a model of the operators
#   is a finding.
# both (the default) gives libfuzzer and grammar half the time each.
# KESTRA_FUZZ_JOBS sets the number of parallel jobs (default: half the
# processors, at most 4).
# Findings go to build-fuzz/findings. KESTRA_FUZZ_FLAGS adds options to
# libFuzzer's command line (e.g. -entropic=0).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
mode="${2:-both}"
seed="${3:-1}"
core="${4:-}"
case "$mode" in
  both | libfuzzer | grammar | values) ;;
  *) echo "usage: $0 [SECONDS] [both|libfuzzer|grammar|values] [SEED] [12|14|16]" >&2; exit 2 ;;
esac
core_args=()
[ -z "$core" ] || core_args=(--core "$core")

need=()
command -v clang++ >/dev/null || need+=(clang)
ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 ||
  need+=(libclang-rt-14-dev)
command -v cmake >/dev/null || need+=(cmake)
command -v gpasm >/dev/null || need+=(gputils)
command -v python3 >/dev/null || need+=(python3)
[ "$mode" != values ] || command -v gpsim >/dev/null || need+=(gpsim)
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}" >/dev/null
fi

jobs=${KESTRA_FUZZ_JOBS:-$(($(nproc) / 2))}
[ "$jobs" -ge 1 ] || jobs=1
[ -n "${KESTRA_FUZZ_JOBS:-}" ] || [ "$jobs" -le 4 ] || jobs=4
mkdir -p build-fuzz/corpus build-fuzz/findings

lib_seconds=$seconds
gram_seconds=$seconds
if [ "$mode" = both ]; then
  lib_seconds=$(((seconds + 1) / 2))
  gram_seconds=$((seconds - lib_seconds))
fi

status=0
summary=()

if [ "$mode" = both ] || [ "$mode" = libfuzzer ]; then
  cmake -S . -B build-fuzz -DKESTRA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ >/dev/null
  cmake --build build-fuzz -j"$jobs" --target kestra_fuzz
  log=build-fuzz/libfuzzer.log
  before=$(find build-fuzz/findings -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' | wc -l)
  set +e +o pipefail
  # Fork mode: each crash, hang or memory blow-up is saved and the run goes on.
  # shellcheck disable=SC2086
  build-fuzz/tests/fuzz/kestra_fuzz -seed="$seed" -fork="$jobs" -ignore_crashes=1 \
    -ignore_timeouts=1 -ignore_ooms=1 ${KESTRA_FUZZ_FLAGS:-} \
    -max_total_time="$lib_seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
    -dict=tests/fuzz/kestra.dict -artifact_prefix=build-fuzz/findings/ -print_final_stats=1 \
    build-fuzz/corpus tests/programs tests/fuzz/reproducers 2>&1 | tee "$log" |
    grep -E "^#[0-9]+: |INFO: exiting|ERROR|SUMMARY|Test unit written"
  lib_status=${PIPESTATUS[0]}
  set -e -o pipefail
  runs=$(grep -oE "^#[0-9]+:" "$log" | tail -n 1 | tr -d '#:')
  after=$(find build-fuzz/findings -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' | wc -l)
  found="no finding"
  [ "$after" -eq "$before" ] || { found="$((after - before)) findings (see $log)"; status=1; }
  [ "$lib_status" -eq 0 ] || { found="$found, exit $lib_status (see $log)"; status=1; }
  summary+=("libfuzzer: ${runs:-?} inputs in ${lib_seconds} s, $found")
fi

if [ "$mode" = both ] || [ "$mode" = grammar ] || [ "$mode" = values ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build -j"$jobs" --target kestra
  gram_jobs=$jobs
  what=()
  [ "$mode" != values ] || what=(--values)
  # The sanitized compiler of the fuzz build, when there, tells crashes apart.
  explain=()
  [ ! -x build-fuzz/kestra ] || explain=(--sanitized build-fuzz/kestra)
  gram_status=0
  line=$(python3 tests/fuzz/grammar_fuzz.py --kestra build/kestra --seconds "$gram_seconds" \
    --seed "$seed" --jobs "$gram_jobs" --findings build-fuzz/findings "${what[@]}" \
    "${core_args[@]}" "${explain[@]}" |
    tee /dev/stderr | tail -n 1) || gram_status=$?
  [ "$gram_status" -eq 0 ] || status=1
  summary+=("$line")
fi

echo "--- fuzz summary"
printf '%s\n' "${summary[@]}"
exit $status
