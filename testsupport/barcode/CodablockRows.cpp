#include "testsupport/barcode/Decoders.h"

namespace testsupport {

Decoded ReadCodablockRowsWithZxing(const GreyImage& symbol) {
  ZxingOptions o;
  o.formats = "Code128";
  o.tryRotate = false;
  Decoded out;
  out.format = "CodablockF";
  std::string last;
  int rows = 0;
  // strips two pixels high, top to bottom: the separators between rows read as nothing
  for (int y = 0; y + 2 <= symbol.height; y += 2) {
    const Decoded d = ReadWithZxing(symbol.Cut(0, y, symbol.width, y + 2, 20), o);
    if (!d.ok) {
      last.clear();
      continue;
    }
    if (d.text != last && !d.text.empty()) {
      out.text += d.text.substr(1);  // past the row indicator
      ++rows;
    }
    last = d.text;
  }
  out.ok = rows > 0;
  if (!out.ok) out.error = "no row read as Code 128";
  return out;
}

}  // namespace testsupport
