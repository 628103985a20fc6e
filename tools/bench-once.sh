#!/usr/bin/env bash
# Runs every benchmark of a build once, for one short iteration, so that none rots unseen: each
# must start, run and exit 0. The figures of such a run mean nothing; real figures come from the
# release build (README: Benchmarks).
# Usage: tools/bench-once.sh [BUILD_DIR]   (build/dev by default)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/dev}"
benches=()
for bench in "$build"/bench/*/bench_*; do
  [ -x "$bench" ] && benches+=("$bench")
done
if [ "${#benches[@]}" -eq 0 ]; then
  echo "bench-once: no benchmark in $build/bench"
  exit 1
fi
once() {
  local err
  err="$(mktemp)"
  if BAKELINE_BENCH_QUICK=1 timeout 600 "$1" --benchmark_min_time=0.001 >/dev/null 2>"$err"; then
    rm -f "$err"
  else
    echo "bench-once: $(basename "$1") failed:"
    tail -5 "$err"
    rm -f "$err"
    return 1
  fi
}
export -f once
if printf '%s\n' "${benches[@]}" | xargs -P "$(nproc)" -I{} bash -c 'once "$@"' _ {}; then
  echo "bench-once: ${#benches[@]} benchmarks run once, all exited 0"
else
  echo "bench-once: a benchmark failed"
  exit 1
fi
