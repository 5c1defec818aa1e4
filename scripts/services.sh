#!/usr/bin/env bash
# Starts or stops the services the tests need, each from scripts/services.d/*.sh
# (called with "start" or "stop"). Nothing is started while the folder is empty.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for s in "$here"/services.d/*.sh; do
  [ -e "$s" ] || continue
  bash "$s" "$1"
done
