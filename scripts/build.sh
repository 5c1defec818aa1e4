#!/usr/bin/env bash
# Configures and builds the tree. Usage: build.sh [build-dir] [extra cmake args...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build}
shift || true
# compile results are shared between clones of the tree in other folders; each build
# folder keeps its own log of hits and misses (scripts/test.sh prints the hit rate)
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1 CCACHE_STATSLOG="$dir/ccache-stats.log"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANE_SANITIZE=ON "$@" >/dev/null
cmake --build "$dir" -j "${ORVANE_JOBS:-$(nproc)}"
