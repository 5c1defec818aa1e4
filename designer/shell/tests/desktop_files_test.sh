#!/usr/bin/env bash
# install-desktop.sh into a temporary data folder: the entry starts the built program with the
# file, the MIME package names the label patterns, and a second run leaves both as they are.
set -euo pipefail
script=$1 from=$2 bin=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export XDG_DATA_HOME=$tmp
"$script" "$from" >/dev/null
entry=$tmp/applications/orvane-designer.desktop
python3 - "$entry" "$bin" <<'PY'
import configparser, sys
c = configparser.RawConfigParser(); c.optionxform = str; c.read(sys.argv[1])
e = c["Desktop Entry"]
assert e["Exec"] == '"%s/OVN" %%f' % sys.argv[2], e["Exec"]
assert "application/x-orvane-label;" in e["MimeType"], e["MimeType"]
PY
grep -q '<glob pattern="\*.lbld"/>' "$tmp/mime/packages/orvane-label.xml"
before=$(stat -c %Y.%i "$entry" "$tmp/mime/packages/orvane-label.xml")
sleep 1
out=$("$script" "$from")
[ -z "$out" ]
[ "$before" = "$(stat -c %Y.%i "$entry" "$tmp/mime/packages/orvane-label.xml")" ]
echo "desktop files: ok"
