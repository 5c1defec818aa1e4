// What the text field page asks of the font page beside it in the sheet: the font
// write-back before its own, the point size box, the fit flags and the printer-font choice.
// The font page implements it; a sheet without a font page has none.
#pragma once
#include <optional>

#include "ui/sheet/Refusal.h"

namespace designer {

class ITextFontPage {
 public:
  virtual ~ITextFontPage() = default;
  // Writes the font sizes into the field copy; a refusal keeps the sheet open on its entry.
  virtual std::optional<ui::Refusal> WriteBackFont() = 0;
  // The number of the size box 1041 (points); nothing when it does not read.
  virtual std::optional<int> PointSize() const = 0;
  // Vertical alignment (two bits), "Automatically adjust font size", "Use field height
  // for max font", and the largest font.
  virtual int VerticalAlignment() const = 0;
  virtual bool AutoAdjust() const = 0;
  virtual bool FieldHeightForMax() const = 0;
  virtual int LargestFont() const = 0;
  virtual void SetFit(int fitFlags, int largestFont) = 0;
  // "Use Printer Fonts" is checked.
  virtual bool UsesPrinterFonts() const = 0;
  // The data changed: the font page shows it again.
  virtual void Refresh() = 0;
};

}  // namespace designer
