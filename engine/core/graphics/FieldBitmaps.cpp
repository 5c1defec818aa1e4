// Copies of field pictures: mirrored, inverted and stretched into white bitmaps of the
// same planes and bits, with black-on-white stretching for monochrome sources.
#include "engine/core/graphics/FieldBitmaps.h"

#include <cstdint>

#include "engine/core/util/GdiCopies.h"
#include "platform/gdi/Gdi.h"

namespace fieldbitmaps {

namespace {

bool Monochrome(const BITMAP& info) { return info.bmPlanes * info.bmBitsPixel < 2; }

// The source stretched into (x, y, w, h) of a white bitmap of width x height.
HBITMAP Stretched(HBITMAP source, int width, int height, int x, int y, int w, int h, int mode) {
  const BITMAP info = InfoOf(source);
  if (!source || width <= 0 || height <= 0 || info.bmWidth <= 0 || info.bmHeight <= 0) return nullptr;
  HDC to = nullptr;
  HBITMAP out = WhiteBitmap(info, width, height, to);
  if (!out) return nullptr;
  HDC from = CreateCompatibleDC(nullptr);
  if (!from) {
    DeleteDC(to);
    DeleteObject(out);
    return nullptr;
  }
  HGDIOBJ old = SelectObject(from, source);
  SetStretchBltMode(to, mode);
  StretchBlt(to, x, y, w, h, from, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
  SelectObject(from, old);
  DeleteDC(from);
  DeleteDC(to);
  return out;
}

}  // namespace

BITMAP InfoOf(HBITMAP bitmap) {
  BITMAP info{};
  if (bitmap) GetObjectW(bitmap, sizeof info, &info);
  return info;
}

HBITMAP WhiteBitmap(const BITMAP& like, int width, int height, HDC& dc) {
  dc = CreateCompatibleDC(nullptr);
  if (!dc) return nullptr;
  HBITMAP out = CreateBitmap(width, height, like.bmPlanes ? like.bmPlanes : 1, like.bmBitsPixel ? like.bmBitsPixel : 1,
                             nullptr);
  if (!out) {
    DeleteDC(dc);
    dc = nullptr;
    return nullptr;
  }
  SelectObject(dc, out);
  PatBlt(dc, 0, 0, width, height, WHITENESS);
  return out;
}

HBITMAP Mirrored(HBITMAP bitmap) {
  const BITMAP info = InfoOf(bitmap);
  if (!bitmap || info.bmWidth <= 0 || info.bmHeight <= 0) return nullptr;
  HDC to = nullptr;
  HBITMAP out = WhiteBitmap(info, info.bmWidth, info.bmHeight, to);
  if (!out) return nullptr;
  HDC from = CreateCompatibleDC(nullptr);
  HGDIOBJ old = from ? SelectObject(from, bitmap) : nullptr;
  if (from) {
    SetStretchBltMode(to, Monochrome(info) || info.bmBitsPixel < 2 ? BLACKONWHITE : COLORONCOLOR);
    StretchBlt(to, info.bmWidth - 1, 0, -info.bmWidth, info.bmHeight, from, 0, 0, info.bmWidth, info.bmHeight,
               ovn::RasterOpForBitmap(info));
    SelectObject(from, old);
    DeleteDC(from);
  }
  DeleteDC(to);
  return out;
}

HBITMAP Inverted(HBITMAP bitmap) {
  const BITMAP info = InfoOf(bitmap);
  if (!bitmap || info.bmWidth <= 0 || info.bmHeight <= 0) return nullptr;
  HDC to = nullptr;
  HBITMAP out = WhiteBitmap(info, info.bmWidth, info.bmHeight, to);
  if (!out) return nullptr;
  if (HDC from = CreateCompatibleDC(nullptr)) {
    HGDIOBJ old = SelectObject(from, bitmap);
    BitBlt(to, 0, 0, info.bmWidth, info.bmHeight, from, 0, 0, NOTSRCCOPY);
    SelectObject(from, old);
    DeleteDC(from);
  }
  DeleteDC(to);
  return out;
}

HBITMAP ExpandedToShape(const RECT* rect, HBITMAP bitmap, int keepAspect) {
  const BITMAP info = InfoOf(bitmap);
  if (!rect || !bitmap || info.bmWidth <= 0 || info.bmHeight <= 0) return nullptr;
  const int width = rect->right - rect->left, height = rect->bottom - rect->top;
  int x = 0, y = 0, w = width, h = height;
  if (keepAspect) {
    const std::int64_t scaled =
        std::int64_t(info.bmWidth) * 1000 * height / (std::int64_t(info.bmHeight) * 1000);
    if (scaled > width) {
      h = int(std::int64_t(info.bmHeight) * 1000 * width / (std::int64_t(info.bmWidth) * 1000));
      y = (height - h) / 2;
    } else {
      w = int(scaled);
      x = (width - w) / 2;
    }
  }
  return Monochrome(info) ? BwExpanded(bitmap, width, height, x, y, w, h)
                          : ColorExpanded(bitmap, width, height, x, y, w, h);
}

HBITMAP BwExpanded(HBITMAP bitmap, int width, int height, int x, int y, int w, int h) {
  return Stretched(bitmap, width, height, x, y, w, h, BLACKONWHITE);
}

HBITMAP ColorExpanded(HBITMAP bitmap, int width, int height, int x, int y, int w, int h) {
  const BITMAP info = InfoOf(bitmap);
  return Stretched(bitmap, width, height, x, y, w, h, info.bmBitsPixel < 2 ? BLACKONWHITE : COLORONCOLOR);
}

void SetFieldMappingMode(HDC dc, const RECT& from, const RECT& to, int x, int y) {
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowOrgEx(dc, from.left, from.top, nullptr);
  SetWindowExtEx(dc, from.right - from.left + 1, from.bottom - from.top, nullptr);
  SetViewportOrgEx(dc, x, y, nullptr);
  SetViewportExtEx(dc, to.right - to.left + 1, to.bottom - to.top, nullptr);
}

}  // namespace fieldbitmaps
