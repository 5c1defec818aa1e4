#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer and runs each for a bounded time.
# Usage: fuzz.sh [seconds per target, default 60]. New finds are kept in each target's corpus.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
secs=${1:-60}
dir="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORVANE_FUZZ=ON -DORVANE_TESTS=OFF -DORVANE_SANITIZE=ON >/dev/null
cmake --build "$dir" -j "$(nproc)"
for f in "$dir"/fuzz/*; do
  [ -x "$f" ] || continue
  name=$(basename "$f")
  corpus=$(grep -rl "orvane_fuzz_target($name" "$root" --include=CMakeLists.txt --exclude-dir="build*" | head -1 | xargs dirname)/fuzz/corpus
  mkdir -p "$corpus"
  echo "fuzz: $name for ${secs}s, corpus $corpus"
  "$f" -max_total_time="$secs" -max_len=65536 "$corpus"
done
