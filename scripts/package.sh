#!/usr/bin/env bash
# Builds the release game (or takes the release build folder given) and its Debian package, then checks the package with lintian, which
# must report no errors (its warnings are printed). Prints the package's path last.
# GLIMMERFIELD_JOBS=N sets the build's parallelism (default: nproc).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${GLIMMERFIELD_JOBS:-$(nproc)}"
# A folder of its own, apart from the release build that play.sh runs; Debian keeps games in
# /usr/games, from where the game finds its data at /usr/share/glimmerfield all the same, and
# shares one copy of each font: the package's fonts are links to fonts-dejavu-core's.
# With a folder of an existing release build (CI's ci-release), that build is packaged instead of
# building the game a second time: the two settings change what is installed, not what is compiled.
build="${1:-build/package}"
if [ $# -gt 0 ]; then
  cmake -B "$build" -DCMAKE_INSTALL_BINDIR=games -DGLIMMERFIELD_LINK_SYSTEM_FONTS=ON >/dev/null
else
  cmake --preset release -B "$build" -DGLIMMERFIELD_BUILD_TESTS=OFF -DGLIMMERFIELD_BUILD_BENCH=OFF \
    -DCMAKE_INSTALL_BINDIR=games -DGLIMMERFIELD_LINK_SYSTEM_FONTS=ON >/dev/null
fi
cmake --build "$build" --parallel "$jobs" >/dev/null
rm -f "$build"/glimmerfield_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
package="$(ls "$build"/glimmerfield_*.deb)"
# Root may run lintian only when it says so.
report="$(lintian --allow-root --tag-display-limit 0 "$package" || true)"
if [ -n "$report" ]; then
  echo "$report"
fi
if grep -q '^E:' <<<"$report"; then
  echo "package: lintian reports errors on $package" >&2
  exit 1
fi
echo "package: $package"
