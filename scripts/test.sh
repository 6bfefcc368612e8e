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

# The browser build and its test in headless Chromium, when the web tools are installed
# (scripts/setup.sh --web installs them; CI does). GLIMMERFIELD_WEB=0 skips it.
web_tools=1
for tool in emcc chromium chromedriver node; do
  command -v "$tool" >/dev/null 2>&1 || web_tools=0
done
/usr/bin/python3 -c 'import selenium, PIL' 2>/dev/null || web_tools=0
if [ "${GLIMMERFIELD_WEB:-1}" != 0 ] && [ "$web_tools" -eq 1 ]; then
  echo "== web"
  GLIMMERFIELD_JOBS="$jobs" ./scripts/web.sh
  ./scripts/web-test.sh
fi

# Each fuzz target for a short while on top of the corpus replay above (needs clang, which the fuzz
# script installs); GLIMMERFIELD_FUZZ_SECONDS=0 skips it.
fuzz_seconds="${GLIMMERFIELD_FUZZ_SECONDS:-30}"
if [ "$fuzz_seconds" -gt 0 ]; then
  echo "== fuzz"
  GLIMMERFIELD_JOBS="$jobs" ./scripts/fuzz.sh "$fuzz_seconds"
fi
