#include "logoeditor/StretchBitmap.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"

namespace logo {

HBITMAP StretchBitmap(HBITMAP src, int cx, int cy) {
  BITMAP bm{};
  if (!src || !GetObject(src, sizeof bm, &bm)) return nullptr;
  if (cx == 0) cx = bm.bmWidth;
  if (cy == 0) cy = bm.bmHeight;
  if (cx < 0 || cy < 0) return nullptr;
  plat::gdi::ScreenDC screen;
  plat::gdi::OwnedDC from(CreateCompatibleDC(screen));
  if (!from) return nullptr;
  plat::gdi::OwnedDC to(CreateCompatibleDC(screen));
  if (!to) return nullptr;
  plat::gdi::OwnedBitmap made(CreateBitmap(cx, cy, bm.bmPlanes, bm.bmBitsPixel, nullptr));
  if (!made) return nullptr;
  {
    plat::gdi::SelectedObject inFrom(from, src);
    plat::gdi::SelectedObject inTo(to, made);
    if (!inFrom || !inTo) return nullptr;
    SetStretchBltMode(to, COLORONCOLOR);
    StretchBlt(to, 0, 0, cx, cy, from, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
  }
  return made.release();
}

}  // namespace logo
