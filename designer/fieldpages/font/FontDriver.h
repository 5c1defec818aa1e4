// The label's driver as the font page asks it: each printer-function sub-code of fonts by
// its name, arguments pointer-wide, menus as the host menu interface together with the
// font number in one record (no packed font-and-menu word). Every answer is 0 without a
// driver.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "designer/datadialogs/LabelPrinter.h"

class CLabel;
class IDriverMenu;

namespace designer {

struct PrinterFont {
  int number;
  std::u16string name;
};

struct FontSizeLimits {
  int minWidth = 0, maxWidth = 0, minHeight = 0, maxHeight = 0;  // 0: no limit
};

class FontDriver {
 public:
  explicit FontDriver(CLabel& label) : label_(label) {}

  std::uint32_t Capabilities() const;                 // 1
  int DefaultFont() const;                            // 5
  bool Scalable(int font) const;                      // 10
  int DefaultSpacing(IDriverMenu& menu, int font) const;  // 15
  void SpacingStyleChanged(IDriverMenu& menu, int font) const;  // 34
  void AdjustStyleMenu(IDriverMenu& menu, int font) const;      // 44
  FontSizeLimits SizeLimits(int font) const;          // 47
  int Multipliers(int font) const;                    // 48: width count low byte, height count next
  std::vector<std::uint8_t> SpacingList(int font) const;  // 49
  int LargestSpacing(int font) const;                 // 55
  bool Aligns(int font) const;                        // 57
  bool NoSpacingEntry(int font) const;                // 77
  int SmallestSpacing(int font) const;                // 78
  bool OneFixedSize(int font) const;                  // 86
  bool PlainSpacing(int font) const;                  // 130
  bool PointSized(int font) const;                    // 134
  int FontNameCodePage() const;                       // 227
  std::vector<std::uint8_t> PointSizes(int font) const;  // 229, then 230
  bool CannotCountInGroups() const;                   // 145

  // The printer's fonts in the order the label lists them; empty without printer fonts.
  std::vector<PrinterFont> Fonts() const;

  // Capability bits the page reads.
  static constexpr std::uint32_t kInverseFonts = 0x8;
  static constexpr std::uint32_t kFreeSizes = 0x8000;

 private:
  LabelPrinter Printer() const;
  int Ask(Question question, std::intptr_t parameter) const;
  int AskMenu(Question question, IDriverMenu& menu, int font) const;
  std::vector<std::uint8_t> List(Question question, int font) const;
  CLabel& label_;
};

}  // namespace designer
