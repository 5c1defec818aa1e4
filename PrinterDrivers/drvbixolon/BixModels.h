// The SLCS printers the driver knows, their code pages, country codes and resident fonts.
#pragma once
#include <span>
#include <string_view>

struct BixModelRow {
  const char* name;
  int factor;                // dots per 10 mm
  int maxWidth, maxLength;   // 0.1 mm
  int highestSpeed, speedOffset;
  bool cutter, thermalTransfer;
};

struct BixFont {
  int number;
  const char* name;
  int cellWidth, cellHeight;  // dots
  char letter;                // the font parameter of "T"
  bool doubleByte;
  int singleWidth;            // a single-byte character of a double-byte font
  bool japanese, bold;
};

std::span<const BixModelRow> BixModels();
// The row number of a model name (without regard to case), or -1.
int BixModelByName(std::string_view name);

struct BixCodePage {
  const char* name;      // "USA"
  const char* codePage;  // "CP 437"
};
std::span<const BixCodePage> BixCodePages();
std::span<const char* const> BixCountries();

// The font of that number, or the table's end entry (no name, no letter, cell 0 x 6).
const BixFont& BixFontOf(int number);
std::span<const BixFont> BixFonts();

inline constexpr int kBixBasicFonts = 133, kBixExtendedFonts = 139;
inline constexpr int kBixFirstFont = 100;
