#!/usr/bin/env bash
# Sets up, builds (the system's code with AddressSanitizer and UndefinedBehaviorSanitizer,
# the tests' own sources without them) and runs every test, then prints how many of this
# build's compilations came from the compiler cache.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/check_layers.sh"
rm -f "$root/build/ccache-stats.log"
finish() {
  "$root/scripts/services.sh" stop
  "$root/scripts/ccache-rate.sh" "$root/build/ccache-stats.log"
}
trap finish EXIT
"$root/scripts/build.sh" "$root/build"
"$root/scripts/services.sh" start
ctest --test-dir "$root/build" -j "${ORVANE_JOBS:-$(nproc)}" --output-on-failure --timeout 600
