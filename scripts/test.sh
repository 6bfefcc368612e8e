#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: in the debug build and in the
# address/undefined-behaviour sanitizer build, both with warnings as errors, then runs each fuzz
# target briefly.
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

# The installed game on its own, away from the build tree; then the Debian package and lintian.
echo "== install"
./scripts/install-test.sh build/ci-debug
echo "== package"
GLIMMERFIELD_JOBS="$jobs" ./scripts/package.sh

# Each fuzz target for a short while on top of the corpus replay above (needs clang, which the fuzz
# script installs); GLIMMERFIELD_FUZZ_SECONDS=0 skips it.
fuzz_seconds="${GLIMMERFIELD_FUZZ_SECONDS:-30}"
if [ "$fuzz_seconds" -gt 0 ]; then
  echo "== fuzz"
  GLIMMERFIELD_JOBS="$jobs" ./scripts/fuzz.sh "$fuzz_seconds"
fi
