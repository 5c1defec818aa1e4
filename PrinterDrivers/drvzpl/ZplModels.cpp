#include "PrinterDrivers/drvzpl/ZplModels.h"

namespace {

const ZplModel kModels[] = {
#include "PrinterDrivers/drvzpl/ZplModelRows.inc"
    {"Dummy", {0}},
};

// Tables 1-3 differ only in the two OCR fonts.
const ZplPrinterFont kFonts[3][10] = {
    {{"A - 9x5", "A", 9, 5, 1},
     {"B - Uppercase", "B", 11, 7, 2},
     {"C - 18x10", "C", 18, 10, 2},
     {"D - 18x10", "D", 18, 10, 2},
     {"OCR B", "OB", 28, 15, 5},
     {"DUMMY", "??", 0, 0, 0},
     {"F - 26x13", "F", 26, 13, 3},
     {"G - 60x40", "G", 60, 40, 8},
     {"OCR-A", "H", 21, 13, 6},
     {"Vector font", "0", 15, 12, 0}},
    {{"A - 9x5", "A", 9, 5, 1},
     {"B - Uppercase", "B", 11, 7, 2},
     {"C - 18x10", "C", 18, 10, 2},
     {"D - 18x10", "D", 18, 10, 2},
     {"OCR B", "OB", 16, 16, 5},
     {"DUMMY", "??", 0, 0, 0},
     {"F - 26x13", "F", 26, 13, 3},
     {"G - 60x40", "G", 60, 40, 8},
     {"OCR-A", "H", 21, 13, 6},
     {"Vector font", "0", 15, 12, 0}},
    {{"A - 9x5", "A", 9, 5, 1},
     {"B - Uppercase", "B", 11, 7, 2},
     {"C - 18x10", "C", 18, 10, 2},
     {"D - 18x10", "D", 18, 10, 2},
     {"OCR B", "OB", 41, 20, 5},
     {"DUMMY", "??", 0, 0, 0},
     {"F - 26x13", "F", 26, 13, 3},
     {"G - 60x40", "G", 60, 40, 8},
     {"OCR-A", "H", 30, 19, 6},
     {"Vector font", "0", 15, 12, 0}},
};
const ZplPrinterFont kInkjetFont[1] = {{"Standard TTF", "Standard-Regular.ttf", 15, 12, 0}};

}  // namespace

std::span<const ZplModel> ZplModels() { return {kModels, std::size(kModels) - 1}; }

const ZplModel* FindZplModel(std::string_view name) {
  for (const ZplModel& m : ZplModels())
    if (name == m.name) return &m;
  return nullptr;
}

bool ZplIsInkjetModel(const ZplModel& m) { return m.col[ZPL_InkHeadUnit] > 0; }

const ZplModel& ZplDefaultModel(bool inkjet) {
  for (const ZplModel& m : ZplModels())
    if (ZplIsInkjetModel(m) == inkjet) return m;
  return ZplModels()[0];
}

std::span<const ZplPrinterFont> ZplFontTable(int table) {
  if (table == 4) return kInkjetFont;
  if (table < 1 || table > 3) table = 1;
  return kFonts[table - 1];
}
