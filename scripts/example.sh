#!/usr/bin/env bash
# Sets up, builds the compiler alone, and compiles the bundled example to a
# HEX file. JOBS=N limits the build to N parallel jobs (default: the number
# of cores).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh compiler
mkdir -p build/example
cp examples/sum.bas build/example/
status=0
./build/kestra build/example/sum.bas || status=$?
echo "--- build/example/sum.KVR"
cat build/example/sum.KVR
ls -l build/example/sum.HEX 2>/dev/null || true
exit $status
