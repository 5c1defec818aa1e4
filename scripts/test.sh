#!/usr/bin/env bash
# Sets up, builds and runs every test in both trees: the sanitizer tree build/ (the system's
# code with AddressSanitizer and UndefinedBehaviorSanitizer, the tests' own sources without
# them) and the optimized tree build-release/ that users run (scripts/start.sh). Then prints
# how many of the builds' compilations came from the compiler cache.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/check_layers.sh"
"$root/scripts/check_driver_numbers.sh"
rm -f "$root/build/ccache-stats.log" "$root/build-release/ccache-stats.log"
finish() {
  "$root/scripts/services.sh" stop
  "$root/scripts/ccache-rate.sh" "$root/build/ccache-stats.log" "$root/build-release/ccache-stats.log"
}
trap finish EXIT
"$root/scripts/build.sh" "$root/build"
"$root/scripts/build.sh" --release "$root/build-release"
"$root/scripts/services.sh" start
for tree in build-release build; do
  echo "test: $tree"
  ctest --test-dir "$root/$tree" -j "${ORVANE_JOBS:-$(nproc)}" --output-on-failure --timeout 600
done
