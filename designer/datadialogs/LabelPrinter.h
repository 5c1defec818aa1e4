// The one way the designer's dialogs ask a label's printer driver: printer functions by
// the framework's sub-code names, with pointer-wide arguments, through the label (which
// answers some of them itself, as the full-palette table of sub-code 92).
#pragma once
#include <cstdint>
#include <vector>

#include "PrinterDrivers/framework/codes/DriverCodes.h"

class CLabel;

namespace designer {

struct Rgb {
  std::uint8_t red, green, blue;
  bool operator==(const Rgb&) const = default;
};

class LabelPrinter {
 public:
  explicit LabelPrinter(CLabel& label) : label_(label) {}

  // The answer of the printer function; 0 when no driver is loaded.
  int Ask(subcode::Code code, std::intptr_t parameter = 0, char16_t* buffer = nullptr) const;
  // Sub-code 92: the printer's colour table (the 256 colours of the full palette while the
  // label's full-palette flag is set); empty when the label has no driver.
  std::vector<Rgb> Palette() const;
  // Sub-code 117: the colour context the next palette and colour queries are answered in
  // (a field's bitmap-colour flag; 0 for none).
  void SetColourContext(std::intptr_t context) const;

 private:
  CLabel& label_;
};

}  // namespace designer
