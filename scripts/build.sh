#!/usr/bin/env bash
# Configures and builds the tree. Usage: build.sh [build-dir] [extra cmake args...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build}
shift || true
# each build folder keeps its own log of compiler cache hits and misses (scripts/test.sh
# prints the hit rate); the cache's other settings are in the launcher CMake writes
export CCACHE_STATSLOG="$dir/ccache-stats.log"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANE_SANITIZE=ON "$@" >/dev/null
cmake --build "$dir" -j "${ORVANE_JOBS:-$(nproc)}"
