#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: in the debug build and in the
# address/undefined-behaviour sanitizer build, both with warnings as errors.
# Parallelism follows the machine (nproc); GLIMMERFIELD_JOBS=N overrides it on a shared machine.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs="${GLIMMERFIELD_JOBS:-$(nproc)}"
for preset in ci-debug ci-asan-ubsan; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --parallel "$jobs"
  ctest --preset "$preset" --parallel "$jobs"
done
