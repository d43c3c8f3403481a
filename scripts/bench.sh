#!/usr/bin/env bash
# Builds the default preset and runs every benchmark, printing its figures.
# Benchmarks are not part of the test run: speed is measured here, never
# asserted in tests. The Windows program's start-up under Wine is measured
# last, by scripts/bench-windows.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"

found=0
while IFS= read -r bench; do
  found=1
  echo "=== ${bench#build/default/bench/}"
  "$bench"
done < <(find build/default/bench -type f -executable -not -path '*/CMakeFiles/*' | sort)
[ "$found" = 1 ] || { echo "no benchmarks were built" >&2; exit 1; }

echo "=== windows start-up (quorvel.exe under Wine)"
bash scripts/bench-windows.sh
