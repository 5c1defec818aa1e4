// The receipt printer driver's parameter words, its models and its two font tables.
#pragma once
#include <span>
#include <string>
#include <string_view>

inline constexpr int kReceiptTypeCbm = 10, kReceiptTypeTm = 11, kReceiptTypeSpp = 12;

struct ReceiptSettings {
  int model = 1, type = kReceiptTypeCbm;
  int paperWidth = 560, maxLength = 936;  // dots
  bool secondFonts = false;
  bool doubleStrike = false;
  bool countLabels = true;
  bool dither = true;
};

// Blank-separated words, a leading "__" passed over, compared without case; others ignored.
ReceiptSettings ParseReceiptParams(std::string_view text);
// The words sub-code 139 hands out, ended by an empty one.
const char* const* ReceiptOptionWords();

struct ReceiptFont {
  int number;
  const char* name;
  int width, height;  // the character cell, dots
};
// The font table of the model (without its end entry).
std::span<const ReceiptFont> ReceiptFonts(const ReceiptSettings& s);
// The font's entry; the first entry for a font the table does not hold.
const ReceiptFont& ReceiptFontCell(const ReceiptSettings& s, int font);
bool ReceiptHasFont(const ReceiptSettings& s, int font);
