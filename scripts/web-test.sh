#!/usr/bin/env bash
# Tests the browser build that scripts/web.sh made (build/web) against the desktop debug build
# (build/ci-debug, which scripts/test.sh builds first):
#  - the compatibility headers of the browser build (src/compat) give the system library's
#    answers (tests/web/compat_check.cpp, built natively and for node);
#  - the level tool's generate gives the same level under node as natively, for a few seeds and
#    levels;
#  - the game in headless Chromium (tests/web/browser_test.py): first frame, a touch on Start,
#    the start menu against the desktop picture, one autoplay run and the stored level after a
#    reload.
# GLIMMERFIELD_BROWSER_OUT=DIR keeps the pictures the browser test takes.
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

native=build/ci-debug
for program in "$native/glimmerfield" "$native/glimmerfield-level" build/web/glimmerfield-level.js \
  build/web/compat-check.js build/web/site/glimmerfield.js; do
  if [ ! -e "$program" ]; then
    echo "web-test: $program is missing (build with scripts/test.sh or scripts/web.sh first)" >&2
    exit 1
  fi
done

# The compatibility headers against the system's own library, case for case.
compat_status=0
g++ -std=c++20 -Wall -Wextra -Wpedantic -Wconversion -Wshadow -Werror -O1 \
  tests/web/compat_check.cpp -o build/web/compat-check-native
build/web/compat-check-native | sed 's/^compat:/compat (native):/' || compat_status=1
node build/web/compat-check.js | sed 's/^compat:/compat (browser):/' || compat_status=1

passed=0
failed=0
# A tool under node takes / for its own folder, so it is told where the data is.
for case in "1 1" "2 12" "77 80" "5 1000"; do
  read -r seed level <<<"$case"
  if diff <("$native/glimmerfield-level" generate --seed "$seed" --level "$level") \
    <(GLIMMERFIELD_DATA_DIR="$PWD/build/web/assets" \
      node build/web/glimmerfield-level.js generate --seed "$seed" --level "$level") >/dev/null; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL level tool: seed $seed level $level differs between the browser build and the desktop"
  fi
done
echo "level tool: $passed passed, $failed failed"

browser_status=0
/usr/bin/python3 tests/web/browser_test.py build/web/site "$native/glimmerfield" || browser_status=$?
[ "$failed" -eq 0 ] && [ "$browser_status" -eq 0 ] && [ "$compat_status" -eq 0 ]
