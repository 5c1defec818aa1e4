// Turns what the encoder plug-ins hand out into images for the independent decoders.
#pragma once
#include <vector>

#include "modules/barcode/common/BarBitmap.h"
#include "testsupport/barcode/Decoders.h"

namespace bartest {

inline testsupport::GreyImage ToGrey(const ovnbar::MonoBitmap& b, int margin = 0) {
  testsupport::GreyImage img(b.Width(), b.Height());
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) img.at(x, y) = b.IsBlack(x, y) ? 0 : 255;
  return margin ? img.WithMargin(margin) : img;
}

// Scaled so that a module is `scale` pixels, with a quiet zone.
inline testsupport::GreyImage ScaledGrey(const ovnbar::MonoBitmap& b, int scale, int margin) {
  testsupport::GreyImage img(b.Width() * scale, b.Height() * scale);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) img.at(x, y) = b.IsBlack(x / scale, y / scale) ? 0 : 255;
  return img.WithMargin(margin);
}

}  // namespace bartest
