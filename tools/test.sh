#!/usr/bin/env bash
# Builds everything with the dev preset and runs every test through CTest, clang-tidy on the sources
# changed in the last ten commits (tools/tidy.sh; --all checks them all), then the balance report's
# shards through GNU parallel (merged, they must give the summary of one run), every benchmark once,
# each fuzz target for a few seconds where clang 14 and its runtimes are installed (tools/fuzz.sh),
# then the web build
# in headless Chromium (tools/web-test.sh).
# Usage: tools/test.sh [preset]   (dev by default; asan and release work too and run CTest only)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-dev}"
tools/install-deps.sh --screens
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"

# The balance report as a job array on this machine: four shards of a small run set side by side,
# then their merge, which must equal one unsharded run byte for byte.
balance_shards() {
  local bin="build/$preset/app/picture/bakeline" out
  out="$(mktemp -d)"
  local args=(--runs 4 --profiles expert,novice --levels 3-4 --jobs 2)
  "$bin" balance "${args[@]}" --out "$out/whole" >"$out/whole.log" 2>&1
  parallel --will-cite --halt now,fail=1 "$bin" balance "${args[@]}" --shard {}/4 --out "$out/part{}" \
    ">$out/part{}.log" "2>&1" ::: 1 2 3 4
  "$bin" balance merge "$out"/part1 "$out"/part2 "$out"/part3 "$out"/part4 --out "$out/merged" \
    >"$out/merged.log" 2>&1
  for file in summary.json runs.jsonl; do
    if ! cmp -s "$out/whole/$file" "$out/merged/$file"; then
      echo "balance shards: the merged $file differs from one run's (kept in $out)" >&2
      return 1
    fi
  done
  echo "balance shards: 4 shards through parallel, merged: the same summary as one run"
  rm -rf "$out"
}
balance_shards
if [ "$preset" = "dev" ]; then
  tools/tidy.sh "build/$preset"
  tools/bench-once.sh "build/$preset"
  if command -v clang++-14 >/dev/null && dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null |
    grep -q "install ok installed"; then
    tools/fuzz.sh --fresh 5
  else
    echo "test: clang 14 is not installed: the fuzz targets are skipped (tools/install-deps.sh --fuzz)"
  fi
  tools/web-test.sh
fi
