// The one monochrome bitmap the label-printer drivers hand between their helpers: rows
// top-down, 8 pixels a byte, most significant bit first, a set bit white (not printed), as
// printers take their graphics.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/GdiTypes.h"

struct MonoBitmap {
  int width = 0;
  int height = 0;
  int stride = 0;  // bytes from one row to the next, at least RowBytes()
  std::vector<std::uint8_t> bits;

  // A white bitmap; the stride rounds the row up to whole bytes, or to `strideAlign` bytes.
  static MonoBitmap White(int width, int height, int strideAlign = 1);
  int RowBytes() const { return (width + 7) / 8; }
  std::uint8_t* Row(int y) { return bits.data() + std::size_t(y) * std::size_t(stride); }
  const std::uint8_t* Row(int y) const { return bits.data() + std::size_t(y) * std::size_t(stride); }
  bool IsBlack(int x, int y) const;
  void SetBlack(int x, int y, bool black);
};

// The mask of the bits beyond the width in a row's last byte (0 when the width fills it).
inline std::uint8_t PaddingMask(int width) { return width % 8 ? std::uint8_t(0xFF >> (width % 8)) : 0; }

// The rows of a one-bit device bitmap (a set bit white, as the engine draws them); false for
// no bitmap, another depth or a read that fails.
bool ReadMonoBitmap(HBITMAP bitmap, MonoBitmap* out);
