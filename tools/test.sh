#!/usr/bin/env bash
# Builds everything with the dev preset and runs every test through CTest.
# Usage: tools/test.sh [preset]   (dev by default; asan and release work too)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-dev}"
tools/install-deps.sh --screens
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
