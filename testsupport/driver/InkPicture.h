// A one-bit picture for the drivers' tests: a diagonal, its right edge and a block of ink,
// its bits set white as a bitmap has them. `ink` gets the pixels, true for ink.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/gdi/Gdi.h"

namespace testsupport {

inline HBITMAP InkTestPicture(int width, int rows, std::vector<std::vector<bool>>* ink) {
  const int rowBytes = (width + 15) / 16 * 2;
  std::vector<std::uint8_t> bits(std::size_t(rowBytes) * std::size_t(rows), 0xFF);
  ink->assign(std::size_t(rows), std::vector<bool>(std::size_t(width), false));
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < width; ++x)
      if (x == y || x == width - 1 || (x < width / 3 && y < rows / 2)) {
        bits[std::size_t(y * rowBytes + x / 8)] &= std::uint8_t(~(0x80 >> (x % 8)));
        (*ink)[std::size_t(y)][std::size_t(x)] = true;
      }
  return CreateBitmap(width, rows, 1, 1, bits.data());
}

}  // namespace testsupport
