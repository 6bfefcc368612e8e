#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz", clang) and runs each for SECONDS (default 60) on a
# working copy of its seed corpus in build/fuzz/corpus/<target>/, one target after another.
# Inputs that break a target land in build/fuzz/findings/; the script then fails. A long run for a
# release check: scripts/fuzz.sh 14400 (four hours per target). Add a finding that was fixed to
# fuzz/corpus/<target>/ so that the corpus replay test keeps it fixed.
# GLIMMERFIELD_JOBS=N sets the build's parallelism (default 4, the shared machine's share).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
./scripts/setup.sh --fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --parallel "${GLIMMERFIELD_JOBS:-4}"
mkdir -p build/fuzz/findings
failed=0
for source in fuzz/Fuzz*.cpp; do
  target="$(basename "$source" .cpp)"
  work="build/fuzz/corpus/$target"
  mkdir -p "$work"
  cp -n fuzz/corpus/"$target"/* "$work"/ 2>/dev/null || true
  echo "== $target for $seconds s"
  if ! "build/fuzz/$target" -max_total_time="$seconds" -max_len=8192 -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="build/fuzz/findings/$target-" "$work"; then
    failed=1
  fi
done
exit "$failed"
