#include "testsupport/barcode/Decoders.h"

#include <algorithm>

namespace testsupport {

GreyImage GreyImage::WithMargin(int margin) const {
  GreyImage out(width + 2 * margin, height + 2 * margin);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) out.at(x + margin, y + margin) = at(x, y);
  return out;
}

GreyImage GreyImage::Cut(int left, int top, int right, int bottom, int margin) const {
  GreyImage out(right - left + 2 * margin, bottom - top + 2 * margin);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      const int gx = left - margin + x, gy = top - margin + y;
      if (gx >= 0 && gy >= 0 && gx < width && gy < height) out.at(x, y) = at(gx, gy);
    }
  return out;
}

bool GreyImage::DarkBounds(int& left, int& top, int& right, int& bottom) const {
  left = width, top = height, right = -1, bottom = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (at(x, y) < 128) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  return right >= 0;
}

GreyImage GreyImage::DarkPart() const {
  int left = 0, top = 0, right = 0, bottom = 0;
  if (!DarkBounds(left, top, right, bottom)) return GreyImage(1, 1);
  GreyImage out(right - left + 1, bottom - top + 1);
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) out.at(x - left, y - top) = at(x, y) < 128 ? 0 : 255;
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
