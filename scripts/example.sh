#!/usr/bin/env bash
# Sets up, builds, and compiles the bundled example to a HEX file.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
mkdir -p build/example
cp examples/blink.bas build/example/
status=0
./build/kestra build/example/blink.bas || status=$?
echo "--- build/example/blink.KVR"
cat build/example/blink.KVR
ls -l build/example/blink.HEX 2>/dev/null || true
exit $status
