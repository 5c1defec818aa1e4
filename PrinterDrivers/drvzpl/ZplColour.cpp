#include "PrinterDrivers/drvzpl/ZplColour.h"

ZplReduction ZplReduceColour(HBITMAP bitmap, HPALETTE palette, ZplPicture* out, std::size_t memoryCap) {
  OneBitPicture p;
  const ZplReduction result = ReduceColourBitmap(bitmap, palette, 2, out ? &p : nullptr, memoryCap);
  if (result == ZplReduction::Done) {
    out->width = p.width;
    out->rows = p.rows;
    out->rowBytes = p.rowBytes;
    out->bits = std::move(p.bits);
  }
  return result;
}
