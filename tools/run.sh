#!/usr/bin/env bash
# Builds the game and runs it: a window where a display exists, otherwise a headless run in which
# the bot plays the ten levels on an empty save (not kept) and prints its progress, a line a level.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset release >/dev/null
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cmake --build --preset release --target bakeline
  exec build/release/app/headless/bakeline sim --autoplay --levels 10 --fresh "$@"
fi
cmake --build --preset release --target bakeline_play
exec build/release/app/desktop/bakeline_play "$@"
