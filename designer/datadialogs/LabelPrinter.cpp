#include "designer/datadialogs/LabelPrinter.h"

#include "engine/label/model/Label.h"

namespace designer {

LabelPrinter::LabelPrinter(CLabel& label) : ::LabelPrinter(label.Printer()) {}

std::vector<Rgb> LabelPrinter::Palette() const {
  const BYTE* table = nullptr;
  const int count = ::LabelPrinter::Palette(reinterpret_cast<std::intptr_t>(&table));
  std::vector<Rgb> out;
  if (!table || count <= 0) return out;
  out.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) out.push_back(Rgb{table[3 * i], table[3 * i + 1], table[3 * i + 2]});
  return out;
}

void LabelPrinter::SetColourContext(std::intptr_t context) const { ColourBitmaps(context); }

}  // namespace designer
