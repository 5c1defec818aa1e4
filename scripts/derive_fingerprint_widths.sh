#!/bin/sh
# Derives the character widths of the Fingerprint driver's resident printer fonts once, from
# the advances of metric-compatible (or look-alike) faces installed on Debian 12, read with
# FreeType (scripts/font_widths.sh), and writes them as data to
# PrinterDrivers/drvintermec/FingerprintWidths.inc. Each table has 224 entries, the widths in
# dots of the codes 32-255 (Windows-1252) for a 12-point character, whose em is 40 dots; the
# codes the letter map gives the Nordic letters hold those letters' widths.
# The OCR faces are not packaged: the fixed-pitch faces of the same pitch stand in.
# Run again only to change a face.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
lib=/usr/share/fonts/truetype/liberation
urw=/usr/share/fonts/opentype/urw-base35
dejavu=/usr/share/fonts/truetype/dejavu
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$here/scripts/font_widths.sh"
build_font_widths "$work"
out="$here/PrinterDrivers/drvintermec/FingerprintWidths.inc"
w() { "$work/widths" "$1" "$2" em 40 fingerprint "${3:-WINDOWS-1252}"; }
{
  echo "// Made by scripts/derive_fingerprint_widths.sh: do not edit."
  w kFpCentury "$urw/C059-Roman.otf"
  w kFpDutchRoman "$lib/LiberationSerif-Regular.ttf"
  w kFpDutchBold "$lib/LiberationSerif-Bold.ttf"
  w kFpFuturaLight "$urw/URWGothic-Book.otf"
  w kFpMonospace "$lib/LiberationMono-Regular.ttf"
  w kFpOcrA "$dejavu/DejaVuSansMono.ttf"
  w kFpOcrB "$urw/NimbusMonoPS-Regular.otf"
  w kFpSwiss "$lib/LiberationSans-Regular.ttf"
  w kFpSwissBold "$lib/LiberationSans-Bold.ttf"
  w kFpSwissBoldCondensed "$lib/LiberationSansNarrow-Bold.ttf"
  # the symbol face's characters sit at the byte's own code
  w kFpDingbats "$urw/D050000L.otf" ISO-8859-1
  w kFpZurichCondensed "$lib/LiberationSansNarrow-Regular.ttf"
} >"$out"
