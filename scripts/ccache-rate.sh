#!/usr/bin/env bash
# Prints the compiler cache's hit rate from each build's stats log (scripts/build.sh keeps
# one in each build folder). Usage: ccache-rate.sh <stats-log>...
for log in "$@"; do
  if ! command -v ccache >/dev/null || [ ! -s "$log" ]; then
    echo "ccache: no compilations logged in $(basename "$(dirname "$log")")"
    continue
  fi
  CCACHE_STATSLOG="$log" ccache --show-log-stats | awk -v tree="$(basename "$(dirname "$log")")" '
    /^ *Hits:/ && !h { h = $2; n = $4 }
    END { if (n) printf "ccache: %s: %d of %d compilations from the cache (%.0f%%)\n", tree, h, n, 100 * h / n }'
done
