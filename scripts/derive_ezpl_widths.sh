#!/bin/sh
# Derives the width factors of the EZPL driver's proportional fonts once, from the advances
# of a metric-compatible sans-serif face read with FreeType, and writes them as data to
# PrinterDrivers/drvezpl/EzplWidths.inc. A factor is the advance of the character (byte
# read as Windows-1252) in tenths of a millimetre per point of the font's size, divided by
# ten: advance / units-per-em x 25.4 / 72 / 10 x 10. Control bytes and bytes without a
# character give 0. Run again only to change the face.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
face=${1:-/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/widths.cpp" <<'CPP'
#include <ft2build.h>
#include FT_FREETYPE_H
#include <cstdio>
#include <iconv.h>
int main(int argc, char** argv) {
  FT_Library lib;
  FT_Face face;
  if (FT_Init_FreeType(&lib) || FT_New_Face(lib, argv[1], 0, &face)) return 1;
  iconv_t cd = iconv_open("UTF-32LE", "WINDOWS-1252");
  std::printf("// Made by scripts/derive_ezpl_widths.sh from %s: do not edit.\n", face->family_name);
  for (int b = 0; b < 256; ++b) {
    double factor = 0;
    char in[1] = {char(b)};
    unsigned int cp = 0;
    char* ip = in;
    char* op = reinterpret_cast<char*>(&cp);
    size_t il = 1, ol = 4;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const bool mapped = iconv(cd, &ip, &il, &op, &ol) != size_t(-1);
    if (mapped && b >= 32 && b != 127) {
      const FT_UInt glyph = FT_Get_Char_Index(face, cp);
      if (glyph && !FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE))
        factor = double(face->glyph->metrics.horiAdvance) / face->units_per_EM * 25.4 / 72.0;
    }
    std::printf("%.4f,%s", factor, b % 8 == 7 ? "\n" : " ");
  }
  return 0;
}
CPP
c++ -O1 -o "$work/widths" "$work/widths.cpp" $(pkg-config --cflags --libs freetype2)
"$work/widths" "$face" >"$here/PrinterDrivers/drvezpl/EzplWidths.inc"
