#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the programs need.
# The lists live in scripts/packages/*.txt, one package a line; '#' starts a comment.
# Idempotent: installs only what is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mapfile -t wanted < <(cat "$here"/packages/*.txt | sed 's/#.*//' | tr -s ' \t' '\n' | grep -v '^$' | sort -u)
missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  # Database servers are installed for the tests, which start their own instances:
  # keep the packages from starting system services.
  policy=/usr/sbin/policy-rc.d
  if [ ! -e "$policy" ]; then
    printf '#!/bin/sh\nexit 101\n' | $sudo tee "$policy" >/dev/null
    $sudo chmod +x "$policy"
    trap '$sudo rm -f "$policy"' EXIT
  fi
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
echo "setup: all packages present"

# The ZPL renderer of the tests needs Node 18 or newer (Debian 12 ships 18).
node_major=$(node -p 'process.versions.node.split(".")[0]' 2>/dev/null || echo 0)
if [ "$node_major" -lt 18 ]; then
  echo "setup: Node.js 18 or newer is needed by the ZPL renderer of the tests (found ${node_major})" >&2
  exit 1
fi

# npm packages of the tests, pinned by the committed lock file, installed outside the
# source tree (ORVANE_NPM_DIR, default /opt/orvane/npm) with `npm ci`.
npm_dir=${ORVANE_NPM_DIR:-/opt/orvane/npm}
if ! command -v npm >/dev/null; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends npm >/dev/null
fi
if ! cmp -s "$here/npm/package-lock.json" "$npm_dir/package-lock.json" ||
  [ ! -d "$npm_dir/node_modules/zpl-renderer-js" ] || [ ! -d "$npm_dir/node_modules/epc-tds" ] ||
  [ ! -d "$npm_dir/node_modules/npos" ]; then
  mkdir -p "$npm_dir"
  cp "$here/npm/package.json" "$here/npm/package-lock.json" "$npm_dir/"
  (cd "$npm_dir" && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error >/dev/null)
fi
echo "setup: npm packages present in $npm_dir"

# SetupUtil grants access rights on shared data to this group when the installer names none.
if ! getent group orvane >/dev/null; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo groupadd --system orvane
  echo "setup: created the group orvane (members may read and write the shared label data)"
fi
