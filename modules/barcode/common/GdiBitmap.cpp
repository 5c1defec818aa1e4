#include "modules/barcode/common/GdiBitmap.h"

#include <cstring>

namespace ovnbar {

HBITMAP ToGdiBitmap(const MonoBitmap& b) {
  // Both keep rows padded to 16 bits with 1 for white, so the bits go over as they are.
  return CreateBitmap(b.Width(), b.Height(), 1, 1, b.Bits().data());
}

MonoBitmap FromGdiBitmap(HBITMAP h) {
  BITMAP bm{};
  if (!h || !GetObject(h, sizeof bm, &bm)) return MonoBitmap(1, 1);
  MonoBitmap out(bm.bmWidth, bm.bmHeight);
  if (bm.bmBitsPixel == 1) {
    std::vector<std::uint8_t> bits(std::size_t(bm.bmWidthBytes) * bm.bmHeight);
    GetBitmapBits(h, LONG(bits.size()), bits.data());
    for (int y = 0; y < bm.bmHeight; ++y)
      for (int x = 0; x < bm.bmWidth; ++x)
        if (!(bits[std::size_t(y) * bm.bmWidthBytes + x / 8] & (0x80 >> (x % 8)))) out.SetBlack(x, y);
  } else {
    const LONG size = GetBitmapBits(h, 0, nullptr);
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(size));
    GetBitmapBits(h, size, bits.data());
    const int row = size / bm.bmHeight;
    for (int y = 0; y < bm.bmHeight; ++y)
      for (int x = 0; x < bm.bmWidth; ++x) {
        const std::uint8_t* p = bits.data() + std::size_t(y) * row + x * 4;
        if (p[0] + p[1] + p[2] < 384) out.SetBlack(x, y);
      }
  }
  return out;
}

}  // namespace ovnbar
