#!/usr/bin/env bash
# Installs the Debian packages that building, testing and benchmarking need.
# Sound: OpenAL Soft (its wave-file writer lets the tests hear the real path without a sound card);
# ALSA's library, which the no-sound-card test needs to stand for a machine without a card.
# Usage: tools/install-deps.sh [--web] [--screens] [--fuzz]
#   --web      also the Emscripten toolchain and the browser test tools
#   --screens  also Xvfb for window smoke tests
#   --fuzz     also clang 14 and its sanitizer and libFuzzer runtimes (the fuzz preset)
set -euo pipefail

packages=(
  cmake ninja-build pkg-config g++ git
  libglm-dev nlohmann-json3-dev libcli11-dev libfmt-dev libsqlite3-dev libstb-dev
  libglfw3-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri fonts-dejavu-core
  libopenal-dev libasound2
  libgtest-dev libgmock-dev libbenchmark-dev
  libbox2d-dev libbullet-dev libtweeny-dev
  clang-format clang-tidy-16 valgrind python3
  parallel
)
for arg in "$@"; do
  case "$arg" in
    --web)
      packages+=(emscripten chromium)
      # Node.js may come from outside Debian with its own npm, beside which Debian's npm package
      # cannot be installed: ask for them only when they are missing.
      command -v node >/dev/null || packages+=(nodejs)
      command -v npm >/dev/null || packages+=(npm)
      ;;
    --screens) packages+=(xvfb xauth) ;;
    --fuzz) packages+=(clang-14 libclang-rt-14-dev) ;;
    *) echo "install-deps: unknown option '$arg' (expected --web, --screens or --fuzz)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: these packages are missing: ${missing[*]}" >&2
  echo "install-deps: run as root:  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
