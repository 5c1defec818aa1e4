#include "PrinterDrivers/drvdpl/DplModels.h"

#include <iterator>

namespace {

const DplModel kModels[] = {
#include "PrinterDrivers/drvdpl/DplModelRows.inc"
    {"", {-1}},
};

// Rows per resolution: 8, 11.8, 16 and 23.6 dots a millimetre; the ids are the same in each.
const DplPrinterFont kFonts[4][kDplFontCount] = {
    {{"0 - 7x5, 7-bits", '0', 7, 5, 1},
     {"1 - 13x7, 8-bits", '1', 13, 7, 2},
     {"2 - 18x10, 8-bits", '2', 18, 10, 2},
     {"3 - 27x14, Uppercase", '3', 27, 14, 2},
     {"4 - 36*18, Uppercase", '4', 36, 18, 3},
     {"DUMMY", 0, 0, 0, 0},
     {"5 - 52x18, Uppercase", '5', 52, 18, 3},
     {"6 - 64x32, Uppercase", '6', 64, 32, 4},
     {"7 - 32x15, !../ 0..9 A..Z, a..z", '7', 32, 15, 5},
     {"8 - 28x15, &0..9<>CENSTXZ", '8', 28, 15, 5},
     {"V - 8-bit Smooth Font", '9', 0, 0, 0}},
    {{"0 - 10x7, 7-bits", '0', 10, 7, 1},
     {"1 - 19x10, 8-bits", '1', 19, 10, 3},
     {"2 - 27x15, 8-bits", '2', 27, 15, 3},
     {"3 - 40x21, Uppercase", '3', 40, 21, 3},
     {"4 - 53*27, Uppercase", '4', 53, 27, 4},
     {"DUMMY", 0, 0, 0, 0},
     {"5 - 77x27, Uppercase", '5', 77, 27, 4},
     {"6 - 95x47, Uppercase", '6', 95, 47, 6},
     {"7 - 47x22, !../ 0..9 A..Z, a..z", '7', 47, 22, 7},
     {"8 - 41x22, &0..9<>CENSTXZ", '8', 41, 22, 7},
     {"V - 8-bit Smooth Font", '9', 0, 0, 0}},
    {{"0 - 14x10, 7-bits", '0', 14, 10, 2},
     {"1 - 26x14, 8-bits", '1', 26, 14, 4},
     {"2 - 36x20, 8-bits", '2', 36, 20, 4},
     {"3 - 54x28, Uppercase", '3', 54, 28, 4},
     {"4 - 72*36, Uppercase", '4', 72, 36, 6},
     {"DUMMY", 0, 0, 0, 0},
     {"5 - 104x36, Uppercase", '5', 104, 36, 6},
     {"6 - 128x64, Uppercase", '6', 128, 64, 8},
     {"7 - 64x30, !../ 0..9 A..Z, a..z", '7', 64, 30, 10},
     {"8 - 56x30, &0..9<>CENSTXZ", '8', 56, 30, 10},
     {"V - 8-bit Smooth Font", '9', 0, 0, 0}},
    {{"0 - 20x14, 7-bits", '0', 20, 14, 2},
     {"1 - 38x20, 8-bits", '1', 38, 20, 6},
     {"2 - 54x30, 8-bits", '2', 54, 30, 6},
     {"3 - 80x42, Uppercase", '3', 80, 42, 6},
     {"4 - 106*54, Uppercase", '4', 106, 54, 8},
     {"DUMMY", 0, 0, 0, 0},
     {"5 - 154x54, Uppercase", '5', 154, 54, 8},
     {"6 - 190x94, Uppercase", '6', 190, 94, 12},
     {"7 - 94x44, !../ 0..9 A..Z, a..z", '7', 94, 44, 14},
     {"8 - 82x44, &0..9<>CENSTXZ", '8', 82, 44, 14},
     {"V - 8-bit Smooth Font", '9', 0, 0, 0}},
};

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

}  // namespace

std::span<const DplModel> DplModels() { return {kModels, std::size(kModels) - 1}; }

const DplModel* FindDplModel(std::string_view name) {
  for (const DplModel& m : DplModels())
    if (SameName(name, m.name)) return &m;
  return nullptr;
}

std::span<const DplPrinterFont> DplFontTable(int resolution) {
  switch (resolution) {
    case 118:
      return kFonts[1];
    case 160:
      return kFonts[2];
    case 236:
      return kFonts[3];
    default:
      return kFonts[0];
  }
}

int DplKnownFont(int font) { return font < kDplFirstFont || font > kDplSmoothFont ? kDplFirstFont : font; }
