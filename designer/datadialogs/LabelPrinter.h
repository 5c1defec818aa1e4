// How the designer's dialogs ask a label's printer: the engine's printer face of the label
// (every question by name, through the label, which answers some of them itself, as the
// full-palette table of sub-code 92), with the colour table in the designer's own form.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/printing/driver/LabelPrinter.h"

class CLabel;

namespace designer {

struct Rgb {
  std::uint8_t red, green, blue;
  bool operator==(const Rgb&) const = default;
};

class LabelPrinter : public ::LabelPrinter {
 public:
  explicit LabelPrinter(CLabel& label);

  // The printer's colour table (the 256 colours of the full palette while the label's
  // full-palette flag is set); empty when the label has no driver.
  std::vector<Rgb> Palette() const;
  // The colour context the next palette and colour queries are answered in (a field's
  // bitmap-colour flag; 0 for none).
  void SetColourContext(std::intptr_t context) const;
};

}  // namespace designer
