#!/usr/bin/env bash
# Registers the designer with the desktop once: its .desktop file and the MIME types of label
# files go to the user's data folder; files that are already there unchanged are left alone.
# Usage: install-desktop.sh <folder with orvane-designer.desktop and orvane-label.xml>
set -euo pipefail
from=$1
data=${XDG_DATA_HOME:-$HOME/.local/share}
changed=0
install_one() {  # source, target folder
  mkdir -p "$2"
  if ! cmp -s "$1" "$2/$(basename "$1")"; then
    cp "$1" "$2/"
    changed=1
  fi
}
install_one "$from/orvane-designer.desktop" "$data/applications"
install_one "$from/orvane-label.xml" "$data/mime/packages"
if [ "$changed" = 1 ]; then
  if command -v update-mime-database >/dev/null; then update-mime-database "$data/mime" >/dev/null 2>&1 || true; fi
  if command -v update-desktop-database >/dev/null; then update-desktop-database "$data/applications" >/dev/null 2>&1 || true; fi
  echo "install-desktop: registered the designer in $data"
fi
