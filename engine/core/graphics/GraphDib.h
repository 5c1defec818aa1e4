// Helpers of the graphics sources: 24-bit pixel copies of bitmaps and back.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gdi/GdiTypes.h"

namespace graphics {

// A picture as 24-bit rows, top row first, 3 bytes per pixel (blue, green, red), no padding.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bgr;
  std::uint8_t* At(int x, int y) { return bgr.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3; }
  const std::uint8_t* At(int x, int y) const {
    return bgr.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
  }
};

// A 1-bit bitmap's bits as the bitmap keeps them: rows of rowBytes bytes (a multiple of
// two), the leftmost pixel in the high bit, a set bit white.
struct MonoBits {
  int width = 0;
  int height = 0;
  std::size_t rowBytes = 0;
  std::vector<std::uint8_t> bits;
  bool Dark(int x, int y) const {
    return ((bits[std::size_t(y) * rowBytes + std::size_t(x / 8)] >> (7 - x % 8)) & 1) == 0;
  }
  void SetDark(int x, int y, bool dark) {
    std::uint8_t& byte = bits[std::size_t(y) * rowBytes + std::size_t(x / 8)];
    const auto bit = std::uint8_t(0x80u >> (x % 8));
    byte = dark ? std::uint8_t(byte & ~bit) : std::uint8_t(byte | bit);
  }
};

// All white bits of the size.
MonoBits WhiteMonoBits(int width, int height);
// The bits of a 1-bit bitmap; false for another kind of bitmap or when they cannot be read.
bool ReadMonoBits(HBITMAP bmp, MonoBits* out);
// A new 1-bit bitmap holding the bits; null on failure.
HBITMAP MakeMonoBitmap(const MonoBits& bits);

bool IsMono(HBITMAP bmp);
bool ReadPixels(HBITMAP bmp, Pixels* out);
// A screen bitmap, or with `mono` a monochrome one; null on failure.
HBITMAP MakeBitmap(const Pixels& px, bool mono);

// A new bitmap of the size (monochrome with `mono`, else like the screen), drawn by `draw`
// from a memory context holding `source` into one holding the new bitmap; null on failure.
HBITMAP DrawIntoNewBitmap(HBITMAP source, int width, int height, bool mono,
                          const std::function<void(HDC dst, HDC src)>& draw);

// A new bitmap of the same size and kind (monochrome or colour) holding the picture mirrored
// left to right on white; the given bitmap stays the caller's. Null on failure.
HBITMAP MirroredCopy(HBITMAP bmp);

}  // namespace graphics
