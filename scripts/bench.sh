#!/usr/bin/env bash
# Builds the benchmarks without sanitizers (Release) and runs them, then measures the cold
# cost of the test command (bench/buildtime), and ends with the figures that speak for the
# speed goals, gathered from all of their output.
# Usage: bench.sh [programs|build] (default both)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
what=${1:-all}
"$root/scripts/setup.sh"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if [ "$what" != build ]; then
  # ORVANE_BENCH_BUILD names another Release folder (one already built, say)
  dir="${ORVANE_BENCH_BUILD:-$root/build-bench}"
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_BENCH=ON -DORVANE_TESTS=OFF >/dev/null
  cmake --build "$dir" -j "${ORVANE_JOBS:-$(nproc)}"
  for b in "$dir"/bench/*; do
    if [ -f "$b" ] && [ -x "$b" ]; then
      "$b" 2>&1 | tee -a "$log"
    fi
  done
fi
if [ "$what" != programs ]; then
  "$root/bench/buildtime/buildtime.sh" 2>&1 | tee -a "$log"
fi
echo
echo "== the figures of the speed goals =="
# Lines each benchmark prints for its goal: the print road through the server and through
# the engine, each against its floor, the server's replies and its start-up, drawing and
# encoding against libzint, the label file and labels of many fields, printing from records,
# and the test command's cold cost.
grep -E '^(ServerPrintBench|LabelPrintBench|TwoDLabelBench|ServerTwoDLabelBench|CounterJobBench|RichTextBench|PrintRecordsBench):|template floor|^  floor \(the rows fetched|first reply|OvnPrintServer p99|^DbLinkFetchBench:|^start-up|^label file|^label scale|draw: engine|^ours / libzint|^  (DataMatrix|QrCode|MaxiCode)|build per 1000 lines|^  tests  ' "$log" || true
