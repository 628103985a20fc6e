#!/usr/bin/env bash
# Builds the fuzz targets (the fuzz preset: clang 14, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each one for a while on its corpus.
# Usage: tools/fuzz.sh [--fresh] [SECONDS] [TARGET...]
#   --fresh  start from the seeds alone with a corpus that is thrown away (tools/test.sh's short run)
#   SECONDS  how long each target runs (default 60)
#   TARGET   level_file, level_index, analytics_settings, sqlite_save, browser_save, recording,
#            driver (default: all of them)
# FUZZ_JOBS says how many targets run at once, one core each (default 4); FUZZ_RUNS, when set, stops
# a target after that many executions if its time is not up first.
#
# Each target starts from its seeds (the shipped levels, a save and recordings made by playing,
# fuzz/seeds/ and the inputs of fuzz/regressions/) and grows its corpus in build/fuzz/corpus/TARGET,
# kept from run to run. An input that crashes a target, takes more than a second or leaks is written
# to build/fuzz/findings/TARGET/ and the script fails; copy it to fuzz/regressions/TARGET/ once it
# is mended, so the regular tests replay it. The last lines give each target's executions,
# executions per second, coverage (edges and features) and corpus size.
set -euo pipefail

ALL=(level_file level_index analytics_settings sqlite_save browser_save recording driver)
OUT=build/fuzz
BIN="$OUT/fuzz"
SEEDS="$OUT/seeds"

usage_error() {
  echo "fuzz: $1" >&2
  exit 2
}

# The seeds of every target, made afresh: some come from playing, the rest from the source tree.
make_seeds() {
  rm -rf "$SEEDS"
  "$BIN/fuzz_make_seeds" "$SEEDS" >/dev/null
  mkdir -p "$SEEDS/level_file" "$SEEDS/level_index"
  cp data/levels/level*.json "$SEEDS/level_file/"
  cp data/levels/index.json "$SEEDS/level_index/"
  local t extra
  for t in "${ALL[@]}"; do
    mkdir -p "$SEEDS/$t"
    for extra in "fuzz/seeds/$t" "fuzz/regressions/$t"; do
      if [ -d "$extra" ] && [ -n "$(ls -A "$extra")" ]; then cp "$extra"/* "$SEEDS/$t/"; fi
    done
  done
}

run_one() { # target seconds corpus
  mkdir -p "$3/$1" "$OUT/findings/$1" "$OUT/logs"
  "$BIN/fuzz_$1" -max_total_time="$2" ${FUZZ_RUNS:+-runs="$FUZZ_RUNS"} -timeout=1 -rss_limit_mb=2048 \
    -dict=fuzz/bakeline.dict -print_final_stats=1 -artifact_prefix="$OUT/findings/$1/" "$3/$1" "$SEEDS/$1" \
    >"$OUT/logs/$1.log" 2>&1
}

report() { # target exit-code corpus
  local log="$OUT/logs/$1.log" runs speed edges cov inputs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  edges=$(grep -oE '\(([0-9]+) inline 8-bit counters\)' "$log" | grep -oE '[0-9]+' | head -1 || true)
  cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1 || true)
  inputs=$(find "$3/$1" -type f | wc -l)
  if [ "$2" -eq 0 ]; then
    printf 'fuzz %-18s ok  %10s runs %7s/s  %s (of %s edges)  corpus %s\n' "$1" "${runs:-?}" "${speed:-?}" \
      "${cov:-?}" "${edges:-?}" "$inputs"
  else
    printf 'fuzz %-18s FAILED (exit %s): see %s and %s/findings/%s/\n' "$1" "$2" "$log" "$OUT" "$1"
    grep -E '^==[0-9]+==ERROR|^SUMMARY|fuzz: property broken|ALARM|out-of-memory' "$log" | head -5 |
      sed 's/^/    /'
  fi
}

main() {
  cd "$(dirname "$0")/.."
  local corpus="$OUT/corpus"
  if [ "${1:-}" = "--fresh" ]; then
    corpus="$OUT/corpus-fresh"
    rm -rf "$corpus"
    shift
  fi
  local seconds="${1:-60}"
  shift || true
  local targets=("$@")
  [ ${#targets[@]} -gt 0 ] || targets=("${ALL[@]}")
  [[ "$seconds" =~ ^[0-9]+$ ]] && [ "$seconds" -ge 1 ] ||
    usage_error "SECONDS must be a whole number of seconds, got '$seconds'"
  local t
  for t in "${targets[@]}"; do
    [[ " ${ALL[*]} " =~ " $t " ]] || usage_error "unknown target '$t' (expected one of ${ALL[*]})"
  done
  tools/install-deps.sh --fuzz
  # The save targets write a file per input: memory-backed scratch space keeps them fast.
  if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz
  make_seeds

  local jobs="${FUZZ_JOBS:-4}" running=0
  declare -A pid
  for t in "${targets[@]}"; do
    if [ "$running" -ge "$jobs" ]; then
      wait -n || true
      running=$((running - 1))
    fi
    run_one "$t" "$seconds" "$corpus" &
    pid[$t]=$!
    running=$((running + 1))
  done
  local failed=0 code
  for t in "${targets[@]}"; do
    code=0
    wait "${pid[$t]}" || code=$?
    [ "$code" -eq 0 ] || failed=1
    report "$t" "$code" "$corpus"
  done
  return "$failed"
}

# Everything runs from main, read whole before it starts: editing this file during a long run is safe.
main "$@"
