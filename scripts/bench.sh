#!/usr/bin/env bash
# Builds the benchmarks without sanitizers (Release) and runs them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
dir="$root/build-bench"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_BENCH=ON -DORVANE_TESTS=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)"
for b in "$dir"/bench/*; do
  [ -f "$b" ] && [ -x "$b" ] && "$b"
done
