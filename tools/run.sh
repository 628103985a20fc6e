#!/usr/bin/env bash
# Builds the game and runs it: a window where a display exists, otherwise a headless run that
# prints its progress.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target bakeline_demo
exec build/release/app/bakeline_demo "$@"
