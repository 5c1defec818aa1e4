// Pictures become the printer's graphics data when they arrive: bands of eight rows with a
// byte per dot column (binary, or its hexadecimal lines), or a PCX image.
#include <algorithm>
#include <vector>
#include <type_traits>

#include "PrinterDrivers/drvfgl/FglDriver.h"
#include "PrinterDrivers/shared/MonoBitmap.h"
#include "PrinterDrivers/shared/Pcx.h"

namespace {

// One band of eight rows, a byte per column: its top row in bit 7; a set bit is a black dot.
void Band(const MonoBitmap& b, int top, std::uint8_t* out) {
  for (int r = 0; r < 8 && top + r < b.rows; ++r) {
    const std::uint8_t* row = BitmapRow(b, top + r);
    const std::uint8_t bit = std::uint8_t(0x80 >> r);
    for (int x = 0; x < b.width; ++x)
      if (!(row[x >> 3] & (0x80 >> (x & 7)))) out[x] |= bit;
  }
}

}  // namespace

std::string FglGraphicData(const MonoBitmap& b, int graphicsMode, int rows) {
  if (graphicsMode == kFglPcx) {
    // Xmax is the last column, and only the bits beyond the width take the background
    PcxVariant variant;
    variant.paddingBitsSet = true;
    return PcxFileOf(b, variant);
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  const bool hex = graphicsMode == kFglHex;
  std::string out;
  out.reserve(std::size_t(rows / 8) * std::size_t(hex ? 2 * b.width + 2 : b.width));
  std::vector<std::uint8_t> band(std::size_t(b.width));
  for (int top = 0; top < rows; top += 8) {
    std::fill(band.begin(), band.end(), 0);
    Band(b, top, band.data());
    if (!hex) {
      out.append(reinterpret_cast<const char*>(band.data()), band.size());
      continue;
    }
    for (std::uint8_t byte : band) {
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
    out += "\r\n";
  }
  return out;
}

PrnWord FglBitBlt(PRNIO_SESSION* s, const PrnWord* a) {
  FglState& z = State(s);
  const int variable = z.variableMark && z.variableCount < 32767 ? 1 : 0;
  if (variable) ++z.variableCount;
  z.variableMark = z.counterMark = false;
  MonoBitmap b;
  if (!ReadMonoBitmap(FromPrnWord<std::remove_pointer_t<HBITMAP>>(a[2]), &b) || b.width <= 0 || b.rows <= 0) {
    FglEndFieldCall(z);
    return 0;
  }
  const int x = int(a[0]), y = int(a[1]);
  const int rows = z.opt.graphicsMode == kFglPcx ? b.rows : (b.rows + 7) / 8 * 8;
  const PrnRect rect{x, y, x + b.width, y + rows - 1};
  FglItem* item = FglFieldItem(z, FglItemType::Bitmap, rect, 0);
  if (!item) {
    FglEndFieldCall(z);
    return 0;
  }
  item->mark2 = variable;
  item->graphic = FglGraphicData(b, z.opt.graphicsMode, rows);
  item->width = b.width;
  item->rows = rows;
  ++z.bitmapSeq;
  FglEndFieldCall(z);
  return item->graphic.empty() ? 0 : 1;
}
