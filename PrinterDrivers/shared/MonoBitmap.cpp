#include "PrinterDrivers/shared/MonoBitmap.h"

#include "platform/gdi/Gdi.h"

MonoBitmap WhiteBitmap(int width, int rows, int rowAlign) {
  MonoBitmap b;
  if (width <= 0 || rows <= 0) return b;
  const int align = rowAlign > 0 ? rowAlign : 1;
  b.width = width;
  b.rows = rows;
  b.rowBytes = (UsedRowBytes(b) + align - 1) / align * align;
  b.bits.assign(std::size_t(b.rowBytes) * std::size_t(rows), 0xFF);
  return b;
}

bool IsBlackPixel(const MonoBitmap& b, int x, int y) {
  if (x < 0 || y < 0 || x >= b.width || y >= b.rows) return false;
  return (BitmapRow(b, y)[x / 8] & (0x80 >> (x % 8))) == 0;
}

void SetBlackPixel(MonoBitmap& b, int x, int y, bool black) {
  if (x < 0 || y < 0 || x >= b.width || y >= b.rows) return;
  std::uint8_t& byte = b.bits[std::size_t(y) * std::size_t(b.rowBytes) + std::size_t(x / 8)];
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
  b.rows = int(bm.bmHeight);
  b.rowBytes = int(bm.bmWidthBytes);
  if (b.rowBytes < UsedRowBytes(b)) return false;
  b.bits.resize(std::size_t(b.rowBytes) * std::size_t(b.rows));
  if (GetBitmapBits(bitmap, LONG(b.bits.size()), b.bits.data()) <= 0) return false;
  *out = std::move(b);
  return true;
}
