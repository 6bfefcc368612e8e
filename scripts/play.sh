#!/usr/bin/env bash
# Installs what is missing, builds the release game and starts it; extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target glimmerfield
exec ./build/release/glimmerfield "$@"
