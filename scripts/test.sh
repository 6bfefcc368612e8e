#!/usr/bin/env bash
# Installs what is missing, checks the formatting, then builds and runs every test three times: in
# the debug build, in the address/undefined-behaviour sanitizer build and in the release build, all
# with warnings as errors (the optimiser finds warnings the others do not). Then checks that the
# level tool built with clang and libc++ prints the same levels, and runs each fuzz target briefly.
# Parallelism follows the machine (nproc); GLIMMERFIELD_JOBS=N overrides it on a shared machine.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs="${GLIMMERFIELD_JOBS:-$(nproc)}"

# Every tracked C++ file as clang-format -i would leave it (.clang-format).
echo "== format"
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror

for preset in ci-debug ci-asan-ubsan ci-release; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --parallel "$jobs"
  ctest --preset "$preset" --parallel "$jobs"
done

# A seed names the same level with any standard library (phones and browsers use libc++).
echo "== levels with libc++"
GLIMMERFIELD_JOBS="$jobs" ./scripts/levels-libcxx.sh build/ci-debug/glimmerfield-level

# The installed game on its own, away from the build tree; then the Debian package and lintian.
echo "== install"
./scripts/install-test.sh build/ci-debug
echo "== package"
GLIMMERFIELD_JOBS="$jobs" ./scripts/package.sh build/ci-release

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
