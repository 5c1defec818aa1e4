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
