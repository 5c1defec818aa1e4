#!/usr/bin/env bash
# Builds the benchmarks without sanitizers (Release) and runs them, then measures the cold
# cost of the test command (bench/buildtime). Usage: bench.sh [programs|build] (default both)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
what=${1:-all}
"$root/scripts/setup.sh"
if [ "$what" != build ]; then
  dir="$root/build-bench"
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_BENCH=ON -DORVANE_TESTS=OFF >/dev/null
  cmake --build "$dir" -j "${ORVANE_JOBS:-$(nproc)}"
  for b in "$dir"/bench/*; do
    [ -f "$b" ] && [ -x "$b" ] && "$b"
  done
fi
if [ "$what" != programs ]; then
  "$root/bench/buildtime/buildtime.sh"
fi
