#!/usr/bin/env bash
# Builds the web front end with Emscripten (preset web, in build/web) and plays it in headless
# Chromium: the picture, touch taps and drags, the pause while hidden, the save in localStorage.
# Usage: tools/web-test.sh [--build-only | --serve [PORT]]
#   --build-only  only build build/web/app/web (index.html, bakeline.js, .wasm, .data)
#   --serve       build, then serve it on http://127.0.0.1:PORT/ (8080) to play in a browser
# Installs what is missing first (tools/install-deps.sh, with --web when a web tool is missing).
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-test}"
case "$mode" in
  test|--build-only|--serve) ;;
  *) echo "web-test: unknown option '$mode' (expected --build-only or --serve [PORT])" >&2; exit 2 ;;
esac

# Node.js may come with its own npm from outside Debian (as on this project's machines), where
# Debian's npm package cannot be installed beside it: ask for the web packages only when a tool
# is missing.
web_tools_present() {
  command -v emcc >/dev/null && command -v node >/dev/null && command -v npm >/dev/null &&
    { command -v chromium >/dev/null || [ -n "${BAKELINE_CHROMIUM:-}" ]; }
}
if web_tools_present; then
  tools/install-deps.sh
else
  tools/install-deps.sh --web
fi
started=$SECONDS
cmake --preset web >/dev/null
cmake --build --preset web --target bakeline_web
echo "web-test: built build/web/app/web in $((SECONDS - started)) s"

if [ "$mode" = "--build-only" ]; then exit 0; fi
if [ "$mode" = "--serve" ]; then
  exec node tools/web-test/serve.mjs build/web/app/web "${2:-8080}"
fi

# The simulation of both builds, for the figures they must print alike.
cmake --build --preset web --target bakeline_run_figures
cmake --preset dev >/dev/null
cmake --build --preset dev --target bakeline_run_figures

cd tools/web-test
# The lock file pins playwright-core; it drives Debian's chromium and downloads no browser.
if [ ! -d node_modules/playwright-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
started=$SECONDS
node --test --test-reporter=spec determinism.test.mjs web.test.mjs
echo "web-test: browser tests took $((SECONDS - started)) s; the start screen is in tools/web-test/out/start-screen.png"
