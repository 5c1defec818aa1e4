#!/usr/bin/env bash
# Sets up, builds and starts the system from the optimized tree's program folder build-release/bin.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" --release "$root/build-release"
bin="$root/build-release/bin"
if [ -x "$bin/OVN" ]; then
  "$root/designer/shell/desktop/install-desktop.sh" "$root/build-release/desktop"
  exec "$bin/OVN" "$@"
fi
echo "start: the designer is not built yet. The program folder $bin holds:"
ls -1 "$bin"
echo "start: setup folder: $(sed -n 's/^SetupFiles=//p' "$bin/OvnRoot.ini" | tr -d '\r')"
