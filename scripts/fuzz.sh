#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (in build-fuzz/) and runs each.
# Usage: fuzz.sh [seconds per target, default 60]   fuzz every target for that long
#        fuzz.sh replay                             run every target once over its seeds
# Seeds are read from each target's folder in the tree and never written: new finds go to
# $ORVANE_FUZZ_FINDS/<target> (default build-fuzz/finds), crashes and each run's output to
# build-fuzz/artifacts. CI runs "fuzz.sh 3" after the tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
mode=${1:-60}
dir="$root/build-fuzz"
finds=${ORVANE_FUZZ_FINDS:-$dir/finds}
export CCACHE_STATSLOG="$dir/ccache-stats.log"
# -O1 and line tables only: the targets run fast enough, and the build costs the test
# command less; library sources one by one, as clang has not compiled their batches yet
CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
  -DORVANE_FUZZ=ON -DORVANE_TESTS=OFF -DORVANE_SANITIZE=ON -DORVANE_UNITY_LIBS=OFF >/dev/null
cmake --build "$dir" -j "${ORVANE_JOBS:-$(nproc)}" --target fuzz-targets
mkdir -p "$dir/artifacts"
failed=0
while IFS='|' read -r name seeds; do
  [ -n "$name" ] || continue
  f="$dir/fuzz/$name"
  if [ "$mode" = replay ]; then
    echo "fuzz: replaying $name over $seeds"
    # -runs=0: every seed is run once, nothing new is tried or written
    "$f" -runs=0 -max_total_time=120 -rss_limit_mb=4096 -artifact_prefix="$dir/artifacts/$name-" \
      "$seeds" >"$dir/artifacts/$name.log" 2>&1 || { failed=1; tail -40 "$dir/artifacts/$name.log"; }
  else
    mkdir -p "$finds/$name"
    echo "fuzz: $name for ${mode}s, seeds $seeds, finds $finds/$name"
    # one input may take 30 s at most: a slow one is a find too
    if "$f" -max_total_time="$mode" -timeout=30 -max_len=65536 -rss_limit_mb=4096 \
      -artifact_prefix="$dir/artifacts/$name-" "$finds/$name" "$seeds" >"$dir/artifacts/$name.log" 2>&1; then
      grep -a -E '^#[0-9]+' "$dir/artifacts/$name.log" | tail -1 || true
    else
      failed=1
      tail -40 "$dir/artifacts/$name.log"
    fi
  fi
done <"$dir/fuzz/targets.txt"
exit "$failed"
