#include "modules/barcode/common/BarDib.h"

namespace ovnbar {
namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> MakeDib24(const MonoBitmap& bitmap) {
  const std::uint32_t w = std::uint32_t(bitmap.Width());
  const std::uint32_t h = std::uint32_t(bitmap.Height());
  const std::uint32_t rowBytes = ((w * 24 + 31) / 32) * 4;
  std::vector<std::uint8_t> out;
  out.reserve(kBitmapInfoHeaderSize + std::size_t(rowBytes) * h);
  Put32(out, kBitmapInfoHeaderSize);
  Put32(out, w);
  Put32(out, h);  // positive: bottom-up rows
  Put16(out, 1);  // planes
  Put16(out, 24);
  Put32(out, 0);  // BI_RGB
  Put32(out, rowBytes * h);
  Put32(out, 0);  // pixels per metre
  Put32(out, 0);
  Put32(out, 0);  // colours used
  Put32(out, 0);  // colours important
  for (int y = int(h) - 1; y >= 0; --y) {
    const std::size_t start = out.size();
    for (std::uint32_t x = 0; x < w; ++x) {
      const std::uint8_t v = bitmap.IsBlack(int(x), y) ? 0 : 255;
      out.insert(out.end(), 3, v);
    }
    out.resize(start + rowBytes, 0);
  }
  return out;
}

std::vector<std::uint8_t> MakeBmpFile(const std::vector<std::uint8_t>& dib) {
  std::vector<std::uint8_t> out;
  out.reserve(kBitmapFileHeaderSize + dib.size());
  out.push_back('B');
  out.push_back('M');
  Put32(out, std::uint32_t(kBitmapFileHeaderSize + dib.size()));
  Put16(out, 0);
  Put16(out, 0);
  Put32(out, kBitmapFileHeaderSize + kBitmapInfoHeaderSize);  // no colour table
  out.insert(out.end(), dib.begin(), dib.end());
  return out;
}

}  // namespace ovnbar
