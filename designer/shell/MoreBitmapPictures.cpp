#include "designer/shell/MoreBitmapPictures.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/graphics/GraphUtils.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/Gdi.h"
#include "platform/memory/GlobalMem.h"

namespace morebitmap {
namespace {

bool Describe(HBITMAP picture, BITMAP* bm) {
  return picture && GetObject(picture, sizeof *bm, bm) == int(sizeof *bm) && bm->bmWidth > 0 && bm->bmHeight > 0;
}

}  // namespace

bool IsColour(HBITMAP picture) {
  BITMAP bm{};
  return Describe(picture, &bm) && bm.bmPlanes * bm.bmBitsPixel >= 2;
}

HBITMAP MakeMonochrome(HBITMAP picture, int threshold) {
  BITMAP bm{};
  if (!Describe(picture, &bm)) return nullptr;
  HDC screen = GetDC(nullptr);
  std::vector<std::uint8_t> dib = plat::gdi::PackedDibFromBitmap(screen, picture, 24);
  plat::gdi::DibLayout layout;
  if (dib.empty() || !plat::gdi::ReadDibLayout(dib.data(), dib.size(), &layout) ||
      layout.bitsOffset + layout.stride * std::size_t(bm.bmHeight) > dib.size()) {
    ReleaseDC(nullptr, screen);
    return nullptr;
  }
  const std::size_t stride = layout.stride;
  std::uint8_t* bits = dib.data() + layout.bitsOffset;
  for (int y = 0; y < bm.bmHeight; ++y) {
    std::uint8_t* row = bits + std::size_t(y) * stride;
    for (int x = 0; x < bm.bmWidth; ++x) {
      std::uint8_t* p = row + std::size_t(x) * 3;
      const int average = (p[0] + p[1] + p[2]) / 3;
      const std::uint8_t v = 255 - average < threshold ? 0xFF : 0;
      p[0] = p[1] = p[2] = v;
    }
  }
  HBITMAP device = plat::gdi::CreateBitmapFromPackedDib(screen, dib.data(), dib.size());
  ReleaseDC(nullptr, screen);
  if (!device) return nullptr;
  HBITMAP mono = CreateBitmap(bm.bmWidth, bm.bmHeight, 1, 1, nullptr);
  HDC src = CreateCompatibleDC(nullptr), dst = CreateCompatibleDC(nullptr);
  bool ok = mono && src && dst;
  if (ok) {
    HGDIOBJ oldSrc = SelectObject(src, device), oldDst = SelectObject(dst, mono);
    PatBlt(dst, 0, 0, bm.bmWidth, bm.bmHeight, WHITENESS);
    SetBkColor(src, RGB(255, 255, 255));
    ok = BitBlt(dst, 0, 0, bm.bmWidth, bm.bmHeight, src, 0, 0, SRCCOPY) != FALSE;
    SelectObject(src, oldSrc);
    SelectObject(dst, oldDst);
  }
  if (src) DeleteDC(src);
  if (dst) DeleteDC(dst);
  DeleteObject(device);
  if (!ok && mono) {
    DeleteObject(mono);
    mono = nullptr;
  }
  return mono;
}

HBITMAP Stretch(HBITMAP picture, int width, int height) {
  BITMAP bm{};
  if (!Describe(picture, &bm) || width <= 0 || height <= 0) return nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP out = IsColour(picture) ? CreateCompatibleBitmap(screen, width, height)
                                  : CreateBitmap(width, height, 1, 1, nullptr);
  ReleaseDC(nullptr, screen);
  HDC src = CreateCompatibleDC(nullptr), dst = CreateCompatibleDC(nullptr);
  bool ok = out && src && dst;
  if (ok) {
    HGDIOBJ oldSrc = SelectObject(src, picture), oldDst = SelectObject(dst, out);
    SetStretchBltMode(dst, COLORONCOLOR);
    ok = StretchBlt(dst, 0, 0, width, height, src, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY) != FALSE;
    SelectObject(src, oldSrc);
    SelectObject(dst, oldDst);
  }
  if (src) DeleteDC(src);
  if (dst) DeleteDC(dst);
  if (!ok && out) {
    DeleteObject(out);
    out = nullptr;
  }
  return out;
}

std::u16string SizeLine(int width, int height, std::size_t bytes) {
  char line[96];
  if (bytes <= 1048576)
    std::snprintf(line, sizeof line, "%d x %d - %.1f Kb", width, height, double(bytes) / 1024.0 + 0.05);
  else
    std::snprintf(line, sizeof line, "%d x %d - %.1f Mb", width, height, double(bytes) / 1048576.0 + 0.05);
  return std::u16string(line, line + std::char_traits<char>::length(line));
}

std::u16string SizeLine(HBITMAP picture) {
  BITMAP bm{};
  if (!Describe(picture, &bm)) return {};
  plat::HGLOBAL dib = CGraphUtils::DibFromBitmap(picture, BI_RGB, 0);
  const std::size_t bytes = dib ? plat::GlobalSize(dib) : 0;
  if (dib) plat::GlobalFree(dib);
  return SizeLine(bm.bmWidth, bm.bmHeight, bytes);
}

RECT FitRectToAspect(const RECT& source, const RECT& target) {
  const long sw = source.right - source.left, sh = source.bottom - source.top;
  const long tw = target.right - target.left, th = target.bottom - target.top;
  if (sw <= 0 || sh <= 0 || tw <= 0 || th <= 0) return target;
  RECT out = target;
  if (double(sw) / sh > double(tw) / th) {
    const long h = long(std::lround(double(tw) * sh / sw));
    out.top = target.top + (th - h) / 2;
    out.bottom = out.top + h;
  } else {
    const long w = long(std::lround(double(th) * sw / sh));
    out.left = target.left + (tw - w) / 2;
    out.right = out.left + w;
  }
  return out;
}

bool RatioKept(SIZE printed, SIZE picture) {
  if (printed.cy <= 0 || picture.cy <= 0) return true;
  return std::fabs(double(printed.cx) / printed.cy - double(picture.cx) / picture.cy) <= 0.1;
}

bool SizeDiffers(SIZE printed, SIZE picture) {
  return std::abs(printed.cx - picture.cx) > 2 || std::abs(printed.cy - picture.cy) > 2;
}

}  // namespace morebitmap
