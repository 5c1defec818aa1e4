# Sourced by the scripts that derive a driver's printer font widths (derive_*_widths.sh):
# build_font_widths DIR compiles DIR/widths, which prints the advances of a face's
# characters, read with FreeType, as a C++ table:
#
#   widths NAME FACE KIND VALUE LAYOUT ENCODING
#
# KIND "cell": (advance / widest x VALUE + 5) x 10 / 1.05, a fixed cell plus the printer's gap
# in tenths of a dot; "base": advance / advance of "0" x VALUE; "em": advance / em x VALUE.
# LAYOUT "sato": 102 entries, the blank to 127 then Å Æ Ø å æ ø (uint16, kSatoWidthEntries);
# "fingerprint": 224 entries for the codes 32-255 (uint8, kFpWidthEntries), where the codes the
# letter map gives the Nordic letters (155 146 145 143 157 134) hold those letters' widths.
# ENCODING names how the bytes read (iconv), e.g. WINDOWS-1252, or ISO-8859-1 for a symbol
# face whose characters sit at the byte's own code. Control bytes and bytes without a
# character give 0.
build_font_widths() {
  cat >"$1/widths.cpp" <<'CPP'
#include <ft2build.h>
#include FT_FREETYPE_H
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 7) return 2;
  FT_Library lib;
  FT_Face face;
  if (FT_Init_FreeType(&lib) || FT_New_Face(lib, argv[2], 0, &face)) return 1;
  iconv_t cd = iconv_open("UTF-32LE", argv[6]);
  if (cd == iconv_t(-1)) return 1;
  const std::string kind = argv[3];
  const double value = std::atof(argv[4]);
  const bool sato = std::strcmp(argv[5], "sato") == 0;
  auto advanceOf = [&](unsigned int cp) -> double {
    const FT_UInt glyph = FT_Get_Char_Index(face, cp);
    if (!glyph || FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE)) return 0;
    return double(face->glyph->metrics.horiAdvance);
  };
  auto advance = [&](int byte) -> double {
    char in[1] = {char(byte)};
    unsigned int cp = 0;
    char* ip = in;
    char* op = reinterpret_cast<char*>(&cp);
    size_t il = 1, ol = 4;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1) || byte < 32 || byte == 127) return 0;
    return advanceOf(cp);
  };
  // what each entry measures: a byte of the encoding, or (negative) a code point
  std::vector<long> entries;
  const int nordicBytes[] = {197, 198, 216, 229, 230, 248};
  if (sato) {
    for (int b = 32; b < 128; ++b) entries.push_back(b);
    for (int b : nordicBytes) entries.push_back(b);
  } else {
    const int printerCodes[] = {155, 146, 145, 143, 157, 134};
    const unsigned int letters[] = {0xC5, 0xC6, 0xD8, 0xE5, 0xE6, 0xF8};
    for (int b = 32; b < 256; ++b) {
      long e = b;
      for (int i = 0; i < 6; ++i)
        if (b == printerCodes[i]) e = -long(letters[i]);
      entries.push_back(e);
    }
  }
  double widest = 0;
  for (int b = 32; b < 127; ++b) widest = advance(b) > widest ? advance(b) : widest;
  const double zero = advance('0');
  const double em = face->units_per_EM;
  std::printf("// %s: %s %s, %s %s\n", argv[1], face->family_name, face->style_name, argv[3], argv[4]);
  if (sato)
    std::printf("constexpr std::uint16_t %s[kSatoWidthEntries] = {\n", argv[1]);
  else
    std::printf("constexpr std::uint8_t %s[kFpWidthEntries] = {\n", argv[1]);
  const std::size_t n = entries.size();
  const std::size_t perLine = sato ? 12 : 16;
  for (std::size_t i = 0; i < n; ++i) {
    const double a = entries[i] < 0 ? advanceOf(unsigned(-entries[i])) : advance(int(entries[i]));
    double w = 0;
    if (a != 0) w = kind == "cell" ? (a / widest * value + 5) * 10 / 1.05 : kind == "base" ? a / zero * value : a / em * value;
    std::printf("%s%ld,%s", i % perLine == 0 ? "    " : "", std::lround(w), i % perLine == perLine - 1 || i == n - 1 ? "\n" : " ");
  }
  std::printf("};\n");
  return 0;
}
CPP
  c++ -O1 -o "$1/widths" "$1/widths.cpp" $(pkg-config --cflags --libs freetype2)
}
