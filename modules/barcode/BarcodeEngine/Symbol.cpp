#include "modules/barcode/BarcodeEngine/Symbol.h"

namespace bce {

bool Elements::AddRun(std::string_view pattern, bool bar, bool guard) {
  for (char c : pattern) {
    W w = c == 'n' ? W::M1 : c == 'w' ? W::Wide : static_cast<W>(c - '0');
    if (!Add(w, bar, guard)) return false;
    bar = !bar;
  }
  return true;
}

}  // namespace bce
