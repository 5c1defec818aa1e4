#!/usr/bin/env bash
# Sets up, builds (with AddressSanitizer and UndefinedBehaviorSanitizer) and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/check_layers.sh"
"$root/scripts/build.sh" "$root/build"
"$root/scripts/services.sh" start
trap '"$root/scripts/services.sh" stop' EXIT
ctest --test-dir "$root/build" -j "${ORVANE_JOBS:-$(nproc)}" --output-on-failure --timeout 600
