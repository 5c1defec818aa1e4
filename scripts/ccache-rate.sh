#!/usr/bin/env bash
# Prints the compiler cache's hit rate from a build's stats log (scripts/build.sh keeps
# one in each build folder). Usage: ccache-rate.sh <stats-log>
log=$1
if ! command -v ccache >/dev/null || [ ! -s "$log" ]; then
  echo "ccache: no compilations logged"
  exit 0
fi
CCACHE_STATSLOG="$log" ccache --show-log-stats | awk '
  /^ *Hits:/ && !h { h = $2; n = $4 }
  END { if (n) printf "ccache: %d of %d compilations from the cache (%.0f%%)\n", h, n, 100 * h / n }'
