#include "PrinterDrivers/shared/MonoBitmap.h"

#include "platform/gdi/Gdi.h"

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

bool ReadMonoBitmap(HBITMAP bitmap, MonoBitmap* out) {
  BITMAP bm{};
  if (!bitmap || !GetObject(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0 || bm.bmPlanes != 1 ||
      bm.bmBitsPixel != 1)
    return false;
  MonoBitmap b;
  b.width = int(bm.bmWidth);
  b.height = int(bm.bmHeight);
  b.stride = int(bm.bmWidthBytes);
  if (b.stride < b.RowBytes()) return false;
  b.bits.resize(std::size_t(b.stride) * std::size_t(b.height));
  if (GetBitmapBits(bitmap, LONG(b.bits.size()), b.bits.data()) <= 0) return false;
  *out = std::move(b);
  return true;
}
