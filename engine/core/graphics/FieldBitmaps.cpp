// Copies of field pictures: mirrored, inverted and stretched into white bitmaps of the
// same planes and bits, with black-on-white stretching for monochrome sources.
#include "engine/core/graphics/FieldBitmaps.h"

#include <cstdint>

#include "engine/core/util/GdiCopies.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"

namespace fieldbitmaps {

namespace {

bool Monochrome(const BITMAP& info) { return info.bmPlanes * info.bmBitsPixel < 2; }

// The source stretched into (x, y, w, h) of a white bitmap of width x height.
HBITMAP Stretched(HBITMAP source, int width, int height, int x, int y, int w, int h, int mode) {
  const BITMAP info = InfoOf(source);
  if (!source || width <= 0 || height <= 0 || info.bmWidth <= 0 || info.bmHeight <= 0) return nullptr;
  plat::gdi::BitmapCanvas to;
  if (!WhiteCanvas(info, width, height, to)) return nullptr;
  const plat::gdi::OwnedDC from(CreateCompatibleDC(nullptr));
  if (!from) return nullptr;
  const plat::gdi::SelectedObject withSource(from, source);
  SetStretchBltMode(to.dc(), mode);
  StretchBlt(to.dc(), x, y, w, h, from, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
  return to.Take();
}

}  // namespace

BITMAP InfoOf(HBITMAP bitmap) {
  BITMAP info{};
  if (bitmap) GetObjectW(bitmap, sizeof info, &info);
  return info;
}

bool WhiteCanvas(const BITMAP& like, int width, int height, plat::gdi::BitmapCanvas& canvas) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = dc ? CreateBitmap(width, height, like.bmPlanes ? like.bmPlanes : 1,
                                     like.bmBitsPixel ? like.bmBitsPixel : 1, nullptr)
                      : nullptr;
  if (!canvas.Hold(dc, bitmap)) return false;
  PatBlt(canvas.dc(), 0, 0, width, height, WHITENESS);
  return true;
}

HBITMAP Mirrored(HBITMAP bitmap) {
  const BITMAP info = InfoOf(bitmap);
  if (!bitmap || info.bmWidth <= 0 || info.bmHeight <= 0) return nullptr;
  plat::gdi::BitmapCanvas to;
  if (!WhiteCanvas(info, info.bmWidth, info.bmHeight, to)) return nullptr;
  // Without a context for the source the copy stays white, as before.
  if (const plat::gdi::OwnedDC from(CreateCompatibleDC(nullptr)); from) {
    const plat::gdi::SelectedObject withSource(from, bitmap);
    SetStretchBltMode(to.dc(), Monochrome(info) || info.bmBitsPixel < 2 ? BLACKONWHITE : COLORONCOLOR);
    StretchBlt(to.dc(), info.bmWidth - 1, 0, -info.bmWidth, info.bmHeight, from, 0, 0, info.bmWidth, info.bmHeight,
               ovn::RasterOpForBitmap(info));
  }
  return to.Take();
}

HBITMAP Inverted(HBITMAP bitmap) {
  const BITMAP info = InfoOf(bitmap);
  if (!bitmap || info.bmWidth <= 0 || info.bmHeight <= 0) return nullptr;
  plat::gdi::BitmapCanvas to;
  if (!WhiteCanvas(info, info.bmWidth, info.bmHeight, to)) return nullptr;
  if (const plat::gdi::OwnedDC from(CreateCompatibleDC(nullptr)); from) {
    const plat::gdi::SelectedObject withSource(from, bitmap);
    BitBlt(to.dc(), 0, 0, info.bmWidth, info.bmHeight, from, 0, 0, NOTSRCCOPY);
  }
  return to.Take();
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
