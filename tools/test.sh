#!/usr/bin/env bash
# Builds everything with the dev preset and runs every test through CTest, then each fuzz target for
# a few seconds where clang 14 and its runtimes are installed (tools/fuzz.sh), then the web build
# in headless Chromium (tools/web-test.sh).
# Usage: tools/test.sh [preset]   (dev by default; asan and release work too and run CTest only)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-dev}"
tools/install-deps.sh --screens
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
if [ "$preset" = "dev" ]; then
  if command -v clang++-14 >/dev/null && dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null |
    grep -q "install ok installed"; then
    tools/fuzz.sh --fresh 5
  else
    echo "test: clang 14 is not installed: the fuzz targets are skipped (tools/install-deps.sh --fuzz)"
  fi
  tools/web-test.sh
fi
