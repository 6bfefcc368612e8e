#!/usr/bin/env bash
# Builds the level tool with clang and libc++ (preset "libcxx", as phones and browsers build the
# game) and checks that it prints the same levels as REFERENCE, a level tool of the default build
# (default: build/ci-debug/glimmerfield-level). A seed must name one level whatever standard
# library the game is built with; the first difference is shown and the script fails.
# The tool links Debian's Box2D, which is built against libstdc++, so both runtimes load: that is
# sound because no standard library type crosses into Box2D (its only imports from the C++ runtime
# are the common Itanium ABI's: type info, the unwinder's personality routine, operator delete).
# GLIMMERFIELD_JOBS=N sets the build's parallelism (default: nproc).
set -euo pipefail
cd "$(dirname "$0")/.."
reference="${1:-build/ci-debug/glimmerfield-level}"
if [ ! -x "$reference" ]; then
  echo "levels-libcxx: no level tool at $reference (build the default preset first)" >&2
  exit 1
fi
cmake --preset libcxx >/dev/null
cmake --build --preset libcxx --parallel "${GLIMMERFIELD_JOBS:-$(nproc)}"
libcxx=build/libcxx/glimmerfield-level

# Seeds from small to near the top of what --seed takes, at levels that use every spawn rule.
cases=("1 1" "77 12" "2024 300" "9 1000" "123456789 2500" "4611686018427387903 60")
failed=0
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for pair in "${cases[@]}"; do
  read -r seed level <<<"$pair"
  for form in json ascii; do
    flags=(generate --seed "$seed" --level "$level")
    if [ "$form" = ascii ]; then
      flags+=(--ascii)
    fi
    "$reference" "${flags[@]}" >"$work/reference" || { echo "levels-libcxx: $reference failed" >&2; exit 1; }
    "$libcxx" "${flags[@]}" >"$work/libcxx" || { echo "levels-libcxx: $libcxx failed" >&2; exit 1; }
    if ! cmp -s "$work/reference" "$work/libcxx"; then
      echo "levels-libcxx: seed $seed level $level ($form) differs with libc++:" >&2
      diff "$work/reference" "$work/libcxx" | head -20 >&2 || true
      failed=1
    fi
  done
done
if [ "$failed" -eq 0 ]; then
  echo "levels-libcxx: ${#cases[@]} levels identical with libstdc++ and libc++"
fi
exit "$failed"
