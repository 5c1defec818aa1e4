// The one monochrome bitmap the drivers hand between their helpers is the frame's
// OneBitPicture (rows top-down, most significant bit first, a set bit white, as printers
// take their graphics); these are its small helpers.
#pragma once
#include <cstddef>
#include <cstdint>

#include "PrinterDrivers/framework/ColourBitmap.h"
#include "platform/gdi/GdiTypes.h"

using MonoBitmap = OneBitPicture;

// A white bitmap whose rows are rounded up to whole bytes, or to `rowAlign` bytes.
MonoBitmap WhiteBitmap(int width, int rows, int rowAlign = 1);
// The bytes a row's pixels take (without the alignment).
inline int UsedRowBytes(const MonoBitmap& b) { return (b.width + 7) / 8; }
inline const std::uint8_t* BitmapRow(const MonoBitmap& b, int y) {
  return b.bits.data() + std::size_t(y) * std::size_t(b.rowBytes);
}
bool IsBlackPixel(const MonoBitmap& b, int x, int y);
void SetBlackPixel(MonoBitmap& b, int x, int y, bool black);
// The mask of the bits beyond the width in a row's last byte (0 when the width fills it).
inline std::uint8_t PaddingMask(int width) { return width % 8 ? std::uint8_t(0xFF >> (width % 8)) : 0; }

// The rows of a one-bit device bitmap (a set bit white, as the engine draws them); false for
// no bitmap, another depth or a read that fails.
bool ReadMonoBitmap(HBITMAP bitmap, MonoBitmap* out);
