#!/usr/bin/env bash
# clang-tidy (the checks of .clang-tidy) over the project's sources, on the dev build's compile
# commands. By default only the sources changed in the last ten commits and in the work tree are
# checked, which keeps the test command quick; --all checks every source (minutes).
# Usage: tools/tidy.sh [--all] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
all=0
if [ "${1:-}" = "--all" ]; then
  all=1
  shift
fi
build="${1:-build/dev}"
tidy="$(command -v clang-tidy-16 || true)"
if [ -z "$tidy" ]; then
  echo "tidy: clang-tidy-16 is not installed (tools/install-deps.sh installs it); skipped"
  exit 0
fi
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy: no $build/compile_commands.json (configure the preset first)"
  exit 1
fi
pattern='^(platform|game|content|render|app)/.*\.cpp$'
if [ "$all" = 1 ]; then
  mapfile -t sources < <(git ls-files | grep -E "$pattern")
else
  base="$(git rev-list --max-count=11 HEAD | tail -1)"
  mapfile -t sources < <({ git diff --name-only "$base" HEAD; git diff --name-only HEAD; } | sort -u | grep -E "$pattern" || true)
fi
existing=()
for f in "${sources[@]}"; do
  # Only sources the build compiles (web-only sources are not in the host's compile commands).
  [ -f "$f" ] && grep -q "\"file\": \"$PWD/$f\"" "$build/compile_commands.json" && existing+=("$f")
done
if [ "${#existing[@]}" -eq 0 ]; then
  echo "tidy: no changed source to check"
  exit 0
fi
echo "tidy: checking ${#existing[@]} sources"
printf '%s\n' "${existing[@]}" | xargs -P "$(nproc)" -n 4 "$tidy" -p "$build" --quiet 2>/dev/null
echo "tidy: clean"
