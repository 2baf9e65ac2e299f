#!/usr/bin/env bash
# Sets up, builds, and runs every test.
# JOBS=N limits the build and the tests to N parallel jobs (default: the
# number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."
export JOBS=${JOBS:-$(nproc)}
./scripts/setup.sh
ctest --test-dir build -j"$JOBS" --output-on-failure --timeout 300
