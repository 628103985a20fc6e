#!/usr/bin/env bash
# Builds the game and runs it: a window where a display exists (`bakeline play`, on the player's
# save), otherwise a headless run in which the bot plays the ten levels (or --levels N) on an empty
# save (not kept), prints its progress, a line a level, and writes five pictures a level into
# build/release/screenshots. Further arguments go to the command.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target bakeline
bakeline=build/release/app/picture/bakeline
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$bakeline" play "$@"
fi
shots=build/release/screenshots
pictures=()
mkdir -p "$shots"
# Pictures need a GLES 3 driver through EGL; without one the run still plays and prints.
if "$bakeline" shot --level 1 --at 0 --width 16 --height 16 "$shots/.probe.png" >/dev/null 2>&1; then
  pictures=(--screenshots "$shots")
  echo "pictures of every level go to $shots"
else
  echo "no pictures: this machine cannot draw without a display (try 'bakeline shot' for the reason)"
fi
rm -f "$shots/.probe.png"
exec "$bakeline" sim --autoplay --fresh "${pictures[@]}" "$@"
