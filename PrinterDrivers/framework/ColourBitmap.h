// Colour bitmaps reduced to the one bit a printer's graphic takes: the bitmap's 24-bit rows
// read through the screen with a palette selected and realised (none: the screen's own),
// then Floyd-Steinberg to one bit.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/GdiTypes.h"

// Rows top-down, `rowBytes` each, most significant bit first, a set bit white.
struct OneBitPicture {
  int width = 0, rows = 0, rowBytes = 0;
  std::vector<std::uint8_t> bits;
};

// A bitmap's pixels as 24-bit rows (blue, green, red; bottom-up, rows padded to 4 bytes)
// read through the screen with a palette selected and realised (none: the screen's own).
struct RgbPicture {
  int width = 0, rows = 0;
  std::size_t stride = 0;
  std::vector<std::uint8_t> pixels;
};
enum class ColourReduction { Done, Unreadable, NoPictureMemory, DitherFailed };
ColourReduction ReadRgbPicture(HBITMAP bitmap, HPALETTE palette, RgbPicture* out, std::size_t memoryCap = SIZE_MAX);

// Rows padded to a multiple of `rowAlign` bytes. `memoryCap` bounds the bytes of the two
// buffers (the 24-bit rows, then the one-bit rows), as if the rest could not be had; only
// tests give one.
ColourReduction ReduceColourBitmap(HBITMAP bitmap, HPALETTE palette, int rowAlign, OneBitPicture* out,
                                   std::size_t memoryCap = SIZE_MAX);
