// The drawing types that the entry points take: a device context, a rectangle in its
// logical coordinates, a colour and a bitmap.
#pragma once
#include <cstdint>

#include "platform/WinTypes.h"

namespace plat::gdi {
struct DeviceContext;
struct Bitmap;
}  // namespace plat::gdi
using HDC = plat::gdi::DeviceContext*;
using HBITMAP = plat::gdi::Bitmap*;
using COLORREF = std::uint32_t;

struct RECT {
  LONG left = 0;
  LONG top = 0;
  LONG right = 0;
  LONG bottom = 0;
};
