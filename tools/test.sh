#!/usr/bin/env bash
# Builds everything with the dev preset and runs every test through CTest, then the web build in
# headless Chromium (tools/web-test.sh).
# Usage: tools/test.sh [preset]   (dev by default; asan and release work too and run CTest only)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-dev}"
tools/install-deps.sh --screens
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
if [ "$preset" = "dev" ]; then
  tools/bench-once.sh "build/$preset"
  tools/web-test.sh
fi
