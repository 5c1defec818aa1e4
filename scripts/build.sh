#!/usr/bin/env bash
# Configures and builds a tree. Usage: build.sh [--release] [build-dir] [extra cmake args...]
# Without --release: the test tree (build/), Debug with AddressSanitizer and
# UndefinedBehaviorSanitizer. With --release: the optimized tree users run (build-release/),
# compiled with the flags a Debian package gets, without sanitizers.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
release=0
if [ "${1:-}" = "--release" ]; then
  release=1
  shift
fi
if ((release)); then dir=${1:-$root/build-release}; else dir=${1:-$root/build}; fi
shift || true
# each build folder keeps its own log of compiler cache hits and misses (scripts/test.sh
# prints the hit rate); the cache's other settings are in the launcher CMake writes
export CCACHE_STATSLOG="$dir/ccache-stats.log"
if ((release)); then
  # dpkg-buildflags' defaults on Debian 12 (bookworm), written out so that a machine without
  # dpkg-dev builds the same
  cflags="-g -O2 -fstack-protector-strong -Wformat -Werror=format-security -D_FORTIFY_SOURCE=2"
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="$cflags" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$cflags" \
    -DCMAKE_EXE_LINKER_FLAGS="-Wl,-z,relro -Wl,-z,now" -DCMAKE_SHARED_LINKER_FLAGS="-Wl,-z,relro -Wl,-z,now" \
    -DCMAKE_MODULE_LINKER_FLAGS="-Wl,-z,relro -Wl,-z,now" "$@" >/dev/null
else
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANE_SANITIZE=ON "$@" >/dev/null
fi
cmake --build "$dir" -j "${ORVANE_JOBS:-$(nproc)}"
