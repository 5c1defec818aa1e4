// Pictures become the printer's graphics data when they arrive: bands of eight rows with a
// byte per dot column (binary, or its hexadecimal lines), or a PCX image.
#include <cstdio>
#include <type_traits>

#include "PrinterDrivers/drvfgl/FglDriver.h"
#include "PrinterDrivers/shared/MonoBitmap.h"
#include "PrinterDrivers/shared/Pcx.h"

namespace {

// The band's byte of one column: its top row in bit 7; a set bit is a black dot.
std::uint8_t BandByte(const MonoBitmap& b, int x, int top) {
  std::uint8_t byte = 0;
  for (int r = 0; r < 8; ++r) {
    const int y = top + r;
    if (y < b.rows && IsBlackPixel(b, x, y)) byte |= std::uint8_t(0x80 >> r);
  }
  return byte;
}

}  // namespace

std::string FglGraphicData(const MonoBitmap& b, int graphicsMode, int rows) {
  if (graphicsMode == kFglPcx) {
    // Xmax is the last column, and only the bits beyond the width take the background
    PcxVariant variant;
    variant.paddingBitsSet = true;
    return PcxFileOf(b, variant);
  }
  std::string out;
  char pair[3];
  for (int top = 0; top < rows; top += 8) {
    for (int x = 0; x < b.width; ++x) {
      const std::uint8_t byte = BandByte(b, x, top);
      if (graphicsMode == kFglHex) {
        std::snprintf(pair, sizeof pair, "%02X", byte);
        out += pair;
      } else {
        out += char(byte);
      }
    }
    if (graphicsMode == kFglHex) out += "\r\n";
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
