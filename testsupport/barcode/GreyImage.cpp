#include "testsupport/barcode/Decoders.h"

namespace testsupport {

GreyImage GreyImage::WithMargin(int margin) const {
  GreyImage out(width + 2 * margin, height + 2 * margin);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) out.at(x + margin, y + margin) = at(x, y);
  return out;
}

GreyImage GreyImage::FromModules(const std::vector<std::vector<bool>>& dark, int scale, int quietModules) {
  int rows = int(dark.size());
  int cols = rows ? int(dark[0].size()) : 0;
  int q = quietModules * scale;
  GreyImage out(cols * scale + 2 * q, rows * scale + 2 * q);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      if (dark[r][c])
        for (int dy = 0; dy < scale; ++dy)
          for (int dx = 0; dx < scale; ++dx) out.at(q + c * scale + dx, q + r * scale + dy) = 0;
  return out;
}

}  // namespace testsupport
