#!/bin/sh
# Derives the character widths of the Sato driver's proportional printer fonts once, from the
# advances of metric-compatible faces read with FreeType, and writes them as data to
# PrinterDrivers/drvesclabel/SatoWidths.inc. Each table has 102 entries: the characters from
# the blank to 127 (bytes read as Windows-1252), then the Nordic letters Å Æ Ø å æ ø.
#
# Tables of the fixed fonts of the CX200 and the M5900 ("cell N"): the face scaled so that its
# widest character fills the font's cell of N dots, the printer's gap of 5 dots added, in
# tenths of a dot before the 5 % the character step adds: (advance / widest x N + 5) x 10 / 1.05.
# Tables of the vector fonts ("base 29"): the advance over the advance of "0", times 29, the
# width of every character of the fixed-pitch vector font.
# Control bytes and bytes without a character give 0. Run again only to change a face.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
faces=/usr/share/fonts/truetype/liberation
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$here/scripts/font_widths.sh"
build_font_widths "$work"
out="$here/PrinterDrivers/drvesclabel/SatoWidths.inc"
{
  echo "// Made by scripts/derive_sato_widths.sh: do not edit."
  # CX200: XS and XM plain, XB and XL bold, every one in the sans-serif face
  "$work/widths" kCx200Xs "$faces/LiberationSans-Regular.ttf" cell 21 sato WINDOWS-1252
  "$work/widths" kCx200Xm "$faces/LiberationSans-Regular.ttf" cell 24 sato WINDOWS-1252
  "$work/widths" kCx200Xb "$faces/LiberationSans-Bold.ttf" cell 48 sato WINDOWS-1252
  "$work/widths" kCx200Xl "$faces/LiberationSans-Bold.ttf" cell 48 sato WINDOWS-1252
  # M5900: U in the serif face, S, M and WB bold, WL plain
  "$work/widths" kM5900U "$faces/LiberationSerif-Regular.ttf" cell 17 sato WINDOWS-1252
  "$work/widths" kM5900S "$faces/LiberationSans-Bold.ttf" cell 17 sato WINDOWS-1252
  "$work/widths" kM5900M "$faces/LiberationSans-Bold.ttf" cell 24 sato WINDOWS-1252
  "$work/widths" kM5900Wb "$faces/LiberationSans-Bold.ttf" cell 48 sato WINDOWS-1252
  "$work/widths" kM5900Wl "$faces/LiberationSans-Regular.ttf" cell 48 sato WINDOWS-1252
  # vector fonts: the italic pair, and the rest
  "$work/widths" kVectorItalic "$faces/LiberationSans-BoldItalic.ttf" base 29 sato WINDOWS-1252
  "$work/widths" kVectorUpright "$faces/LiberationSans-Bold.ttf" base 29 sato WINDOWS-1252
} >"$out"
