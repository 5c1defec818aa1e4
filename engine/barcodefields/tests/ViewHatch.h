// The mark the designer's view gives a symbol field that does not print, read from the view.
#pragma once
#include "platform/gdi/Gdi.h"
#include "testsupport/barcode/Decoders.h"

namespace testsupport {

// Whether a box of the view (pixels, far edges outside) is the hatch of a field that does
// not print: vertical black lines, each column all black or all white.
inline bool Hatched(const GreyImage& g, const RECT& box) {
  int black = 0, white = 0;
  for (int x = int(box.left); x < int(box.right); ++x) {
    const bool dark = g.at(x, int(box.top)) < 128;
    for (int y = int(box.top); y < int(box.bottom); ++y)
      if ((g.at(x, y) < 128) != dark) return false;
    (dark ? black : white) += 1;
  }
  return black > 0 && white > 0;
}

}  // namespace testsupport
