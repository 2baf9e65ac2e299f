#!/bin/sh
# Runs the test suite keeping every generated .ASM/.KVL, then compares the
# copies with a reference folder made the same way from another build
# (KESTRA_GOLDEN_DIR). Paths into a build folder are compared without the
# checkout they lie in.
# Usage: scripts/golden_check.sh REFERENCE_DIR [OUT_DIR]
set -e
ref=${1:?reference folder}
out=${2:-/tmp/golden-$(basename "$(git rev-parse --show-toplevel)")}
rm -rf "$out" && mkdir -p "$out"
KESTRA_GOLDEN_DIR="$out" ctest --test-dir build -j4 --timeout 300 >"$out.ctest.log" 2>&1 || true
tail -3 "$out.ctest.log"
norm() {
  rm -rf "$2" && cp -r "$1" "$2"
  find "$2" -type f -print0 | xargs -0 sed -i 's#/[^" ]*/build/#BUILD/#g'
}
norm "$ref" "$out.ref" && norm "$out" "$out.new"
if diff -r "$out.ref" "$out.new" >"$out.diff"; then
  echo "generated files identical ($(ls "$out" | wc -l) files)"
else
  echo "generated files differ: $(grep -c '^diff\|^Only' "$out.diff") files, see $out.diff"
  exit 1
fi
