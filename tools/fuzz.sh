#!/usr/bin/env bash
# Builds the fuzz targets (the fuzz preset: clang 14, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each one for a while on its corpus.
# Usage: tools/fuzz.sh [SECONDS] [TARGET...]
#   SECONDS  how long each target runs (default 60)
#   TARGET   level_file, level_index, analytics_settings, sqlite_save, browser_save, recording,
#            driver (default: all of them)
# FUZZ_JOBS says how many targets run at once, one core each (default 4).
#
# Each target starts from its seeds (the shipped levels, a save and recordings made by playing,
# fuzz/seeds/ and the inputs of fuzz/regressions/) and grows its corpus in build/fuzz/corpus/TARGET,
# kept from run to run. An input that crashes a target, takes more than a second or leaks is written
# to build/fuzz/findings/TARGET/ and the script fails; copy it to fuzz/regressions/TARGET/ once it
# is mended, so the regular tests replay it. The last lines give each target's executions,
# executions per second and coverage.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
all=(level_file level_index analytics_settings sqlite_save browser_save recording driver)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")
jobs="${FUZZ_JOBS:-4}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "fuzz: SECONDS must be a whole number of seconds, got '$seconds'" >&2
  exit 2
fi
for t in "${targets[@]}"; do
  if [[ ! " ${all[*]} " =~ " $t " ]]; then
    echo "fuzz: unknown target '$t' (expected one of ${all[*]})" >&2
    exit 2
  fi
done
if ! command -v clang++-14 >/dev/null; then
  echo "fuzz: clang++-14 is missing (tools/install-deps.sh installs it with libclang-rt-14-dev)" >&2
  exit 1
fi

# The save targets write a file per input: memory-backed scratch space keeps them fast.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
out=build/fuzz
bin="$out/fuzz"

# Seeds, made afresh each run.
seeds="$out/seeds"
rm -rf "$seeds"
"$bin/fuzz_make_seeds" "$seeds" >/dev/null
mkdir -p "$seeds/level_file" "$seeds/level_index"
cp data/levels/level*.json "$seeds/level_file/"
cp data/levels/index.json "$seeds/level_index/"
for t in "${all[@]}"; do
  mkdir -p "$seeds/$t"
  for extra in fuzz/seeds/$t fuzz/regressions/$t; do
    if [ -d "$extra" ] && [ -n "$(ls -A "$extra")" ]; then cp "$extra"/* "$seeds/$t/"; fi
  done
done

run_one() {
  local t="$1"
  mkdir -p "$out/corpus/$t" "$out/findings/$t" "$out/logs"
  "$bin/fuzz_$t" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 -dict=fuzz/bakeline.dict \
    -print_final_stats=1 -artifact_prefix="$out/findings/$t/" "$out/corpus/$t" "$seeds/$t" \
    >"$out/logs/$t.log" 2>&1
}

declare -A status
running=0
for t in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_one "$t" &
  status[$t]=$!
  running=$((running + 1))
done

failed=0
for t in "${targets[@]}"; do
  code=0
  wait "${status[$t]}" || code=$?
  log="$out/logs/$t.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1 || true)
  corpus=$(find "$out/corpus/$t" -type f | wc -l)
  if [ "$code" -eq 0 ]; then
    printf 'fuzz %-18s ok     %10s runs %7s/s  %s  corpus %s\n' "$t" "${runs:-?}" "${speed:-?}" "${cov:-?}" "$corpus"
  else
    failed=1
    printf 'fuzz %-18s FAILED (exit %s): see %s and %s/findings/%s/\n' "$t" "$code" "$log" "$out" "$t"
    grep -E '^==[0-9]+==ERROR|^SUMMARY|fuzz: property broken|ALARM|out-of-memory' "$log" | head -5 | sed 's/^/    /'
  fi
done
exit "$failed"
