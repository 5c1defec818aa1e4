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
cat >"$work/widths.cpp" <<'CPP'
#include <ft2build.h>
#include FT_FREETYPE_H
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
// name face kind value
int main(int argc, char** argv) {
  if (argc != 5) return 2;
  FT_Library lib;
  FT_Face face;
  if (FT_Init_FreeType(&lib) || FT_New_Face(lib, argv[2], 0, &face)) return 1;
  iconv_t cd = iconv_open("UTF-32LE", "WINDOWS-1252");
  const bool cell = std::strcmp(argv[3], "cell") == 0;
  const double value = std::atof(argv[4]);
  auto advance = [&](int byte) -> double {
    char in[1] = {char(byte)};
    unsigned int cp = 0;
    char* ip = in;
    char* op = reinterpret_cast<char*>(&cp);
    size_t il = 1, ol = 4;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1) || byte < 32 || byte == 127) return 0;
    const FT_UInt glyph = FT_Get_Char_Index(face, cp);
    if (!glyph || FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE)) return 0;
    return double(face->glyph->metrics.horiAdvance);
  };
  int bytes[102];
  for (int i = 0; i < 96; ++i) bytes[i] = 32 + i;
  const int nordic[] = {197, 198, 216, 229, 230, 248};
  for (int i = 0; i < 6; ++i) bytes[96 + i] = nordic[i];
  double widest = 0;
  for (int b = 32; b < 127; ++b) widest = advance(b) > widest ? advance(b) : widest;
  const double zero = advance('0');
  std::printf("// %s: %s %s, %s %s\n", argv[1], face->family_name, face->style_name, argv[3], argv[4]);
  std::printf("constexpr std::uint16_t %s[kSatoWidthEntries] = {\n", argv[1]);
  for (int i = 0; i < 102; ++i) {
    const double a = advance(bytes[i]);
    const double w = a == 0 ? 0 : cell ? (a / widest * value + 5) * 10 / 1.05 : a / zero * value;
    std::printf("%s%ld,%s", i % 12 == 0 ? "    " : "", std::lround(w), i % 12 == 11 || i == 101 ? "\n" : " ");
  }
  std::printf("};\n");
  return 0;
}
CPP
c++ -O1 -o "$work/widths" "$work/widths.cpp" $(pkg-config --cflags --libs freetype2)
out="$here/PrinterDrivers/drvesclabel/SatoWidths.inc"
{
  echo "// Made by scripts/derive_sato_widths.sh: do not edit."
  # CX200: XS and XM plain, XB and XL bold, every one in the sans-serif face
  "$work/widths" kCx200Xs "$faces/LiberationSans-Regular.ttf" cell 21
  "$work/widths" kCx200Xm "$faces/LiberationSans-Regular.ttf" cell 24
  "$work/widths" kCx200Xb "$faces/LiberationSans-Bold.ttf" cell 48
  "$work/widths" kCx200Xl "$faces/LiberationSans-Bold.ttf" cell 48
  # M5900: U in the serif face, S, M and WB bold, WL plain
  "$work/widths" kM5900U "$faces/LiberationSerif-Regular.ttf" cell 17
  "$work/widths" kM5900S "$faces/LiberationSans-Bold.ttf" cell 17
  "$work/widths" kM5900M "$faces/LiberationSans-Bold.ttf" cell 24
  "$work/widths" kM5900Wb "$faces/LiberationSans-Bold.ttf" cell 48
  "$work/widths" kM5900Wl "$faces/LiberationSans-Regular.ttf" cell 48
  # vector fonts: the italic pair, and the rest
  "$work/widths" kVectorItalic "$faces/LiberationSans-BoldItalic.ttf" base 29
  "$work/widths" kVectorUpright "$faces/LiberationSans-Bold.ttf" base 29
} >"$out"
