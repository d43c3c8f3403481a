#!/usr/bin/env bash
# Sets up what is missing, then builds and runs every test under both
# presets: `default` (optimised) and `asan` (AddressSanitizer + UBSan);
# then cross-compiles the core for Windows (`windows-core`: a compile
# check, nothing runs) and fuzzes briefly.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs=$(nproc)
for preset in default asan; do
  echo "=== preset $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
echo "=== preset windows-core (compile only)"
cmake --preset windows-core >/dev/null
cmake --build --preset windows-core -j "$jobs"
bash scripts/fuzz.sh 45
