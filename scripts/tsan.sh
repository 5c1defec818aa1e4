#!/usr/bin/env bash
# Builds the tests of data shared between threads with ThreadSanitizer (in build-tsan/) and
# runs them: the receive ring that a transport thread fills while a driver reads it, and the
# turns that saves of one file name take on their threads. Only these targets are built, so
# the tree costs the test command little. CI runs it after the tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build-tsan"
export CCACHE_STATSLOG="$dir/ccache-stats.log"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANE_SANITIZE_THREAD=ON >/dev/null
cmake --build "$dir" -j "${ORVANE_JOBS:-$(nproc)}" --target PortRecRingTests PlatformTests
# a report is a failure, and no known-harmless race is suppressed
export TSAN_OPTIONS="halt_on_error=1 exitcode=66${TSAN_OPTIONS:+ $TSAN_OPTIONS}"
QT_QPA_PLATFORM=offscreen "$dir/tests/PortRecRingTests"
"$dir/tests/PlatformTests" --gtest_filter='FileNameTurn.*'
