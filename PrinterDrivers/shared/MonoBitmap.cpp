#include "PrinterDrivers/shared/MonoBitmap.h"

MonoBitmap MonoBitmap::White(int width, int height, int strideAlign) {
  MonoBitmap b;
  if (width <= 0 || height <= 0) return b;
  const int align = strideAlign > 0 ? strideAlign : 1;
  b.width = width;
  b.height = height;
  b.stride = (b.RowBytes() + align - 1) / align * align;
  b.bits.assign(std::size_t(b.stride) * std::size_t(height), 0xFF);
  return b;
}

bool MonoBitmap::IsBlack(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return false;
  return (Row(y)[x / 8] & (0x80 >> (x % 8))) == 0;
}

void MonoBitmap::SetBlack(int x, int y, bool black) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  std::uint8_t& byte = Row(y)[x / 8];
  const auto bit = std::uint8_t(0x80 >> (x % 8));
  byte = black ? std::uint8_t(byte & ~bit) : std::uint8_t(byte | bit);
}
