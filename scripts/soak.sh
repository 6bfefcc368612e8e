#!/usr/bin/env bash
# A long soak for release checks: the autoplay bot plays RUNS runs (default 1000) in one release
# game, starting at each of the levels given (default 1 1000 2500 5000), and the heap after run 100
# must be within 1 MB of the heap after run 10. Prints every run's line; fails when the game
# crashes or the heap grows. Stuck runs are listed with their seeds (replay one with
# `glimmerfield --headless --autoplay --autoplay-runs 1 --seed S --level L`) but do not fail the
# soak.
#   ./scripts/soak.sh                 # 4 x 1000 runs
#   RUNS=200 ./scripts/soak.sh 1 4000 # 200 runs from level 1, then 200 from level 4000
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs="${GLIMMERFIELD_JOBS:-$(nproc)}"
runs="${RUNS:-1000}"
levels=("$@")
if [ ${#levels[@]} -eq 0 ]; then
  levels=(1 1000 2500 5000)
fi
cmake --preset release >/dev/null
cmake --build --preset release --target glimmerfield --parallel "$jobs"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
for level in "${levels[@]}"; do
  echo "== $runs runs from level $level"
  log="$work/level-$level.txt"
  status=0
  ./build/release/glimmerfield --headless --autoplay --autoplay-runs "$runs" --level "$level" \
    --prefs "$work/prefs-$level.json" --mute 2>"$work/stderr-$level.txt" | tee "$log" \
    || status=$?
  if [ "$status" -gt 1 ]; then
    echo "soak: the game ended with status $status (see its last lines below)" >&2
    tail -n 20 "$work/stderr-$level.txt" >&2
    failed=1
    continue
  fi
  grep ': stuck after ' "$log" | sed 's/^/soak: stuck: /' || true
  # The seconds follow "after" (the line may end in the revives used).
  awk '/: won after /{for (i = 1; i < NF; i++) if ($i == "after") {s += $(i + 1); n++; break}}
       END{if (n) printf "soak: mean win time %.1f s\n", s/n}' "$log"
  warm="$(sed -n 's/^autoplay: heap after run 10: \([0-9]*\) bytes$/\1/p' "$log")"
  later="$(sed -n 's/^autoplay: heap after run 100: \([0-9]*\) bytes$/\1/p' "$log")"
  if [ -n "$warm" ] && [ -n "$later" ]; then
    growth=$((later - warm))
    echo "soak: heap after run 10: $warm bytes, after run 100: $later bytes ($growth bytes more)"
    if [ "$growth" -gt 1048576 ]; then
      echo "soak: the heap grew by more than 1 MB from run 10 to run 100" >&2
      failed=1
    fi
  elif [ "$runs" -ge 100 ]; then
    echo "soak: no heap figures for runs 10 and 100" >&2
    failed=1
  fi
done
exit "$failed"
