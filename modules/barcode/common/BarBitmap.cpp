#include "modules/barcode/common/BarBitmap.h"

#include <algorithm>
#include <new>

namespace ovnbar {

MonoBitmap::MonoBitmap(int width, int height) : width_(width), height_(height), stride_(((width + 15) / 16) * 2) {
  if (width <= 0 || height <= 0 || width > kMaxBitmapEdge || height > kMaxBitmapEdge) throw std::bad_alloc();
  bits_.assign(std::size_t(stride_) * std::size_t(height), 0xFF);
}

bool MonoBitmap::IsBlack(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  return (bits_[std::size_t(y) * stride_ + x / 8] & (0x80 >> (x % 8))) == 0;
}

void MonoBitmap::SetBlack(int x, int y) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  bits_[std::size_t(y) * stride_ + x / 8] &= std::uint8_t(~(0x80 >> (x % 8)));
}

void MonoBitmap::SetWhite(int x, int y) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  bits_[std::size_t(y) * stride_ + x / 8] |= std::uint8_t(0x80 >> (x % 8));
}

void MonoBitmap::FillBlack(int left, int top, int right, int bottom) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, width_);
  bottom = std::min(bottom, height_);
  if (left >= right || top >= bottom) return;
  // a symbol's modules are filled a row of bytes at a time: the partial bytes at either
  // end by a mask, the whole ones between cleared together
  const int first = left / 8, last = (right - 1) / 8;
  const std::uint8_t head = std::uint8_t(0xFF >> (left % 8)), tail = std::uint8_t(0xFF << (7 - (right - 1) % 8));
  for (int y = top; y < bottom; ++y) {
    std::uint8_t* row = bits_.data() + std::size_t(y) * std::size_t(stride_);
    if (first == last) {
      row[first] &= std::uint8_t(~(head & tail));
      continue;
    }
    row[first] &= std::uint8_t(~head);
    std::fill(row + first + 1, row + last, std::uint8_t(0));
    row[last] &= std::uint8_t(~tail);
  }
}

}  // namespace ovnbar
