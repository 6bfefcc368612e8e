#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: in the debug build and in the
# address/undefined-behaviour sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
for preset in debug asan-ubsan; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
