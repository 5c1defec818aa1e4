// Turning bitmaps and rectangles by whole degrees (fixed point, sine and cosine scaled by 256)
// and by a world transform.
#include <cmath>

#include "engine/core/graphics/GraphDib.h"
#include "engine/core/graphics/GraphUtils.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"

namespace {

struct Turn {
  int degrees;  // 0 to 359
  int s, c;     // sine and cosine times 256, truncated
};

Turn TurnOf(int degrees) {
  int a = degrees % 360;
  if (a < 0) a += 360;
  double rad = a * 6.283185307 / 360.0;
  return Turn{a, int(std::sin(rad) * 256.0), int(std::cos(rad) * 256.0)};
}

POINT Forward(const Turn& t, int x, int y) { return POINT{(x * t.c + y * t.s) / 256, (y * t.c - x * t.s) / 256}; }

}  // namespace

void CGraphUtils::MakeOrigoAndRotateRect(POINT* origin, const RECT& rc, RECT* out, int degrees, POINT offset) {
  if (!out) return;
  Turn t = TurnOf(degrees);
  int W = std::abs(rc.right - rc.left), H = std::abs(rc.bottom - rc.top);
  int lx = -((W + 1) / 2), rx = W / 2, ty = (H + 1) / 2, by = H / -2;
  POINT p1 = Forward(t, lx, ty), p2 = Forward(t, rx, by), p3 = Forward(t, lx, by), p4 = Forward(t, rx, ty);
  RECT r;
  if (t.degrees < 90)
    r = RECT{p3.x, p1.y, p4.x, p2.y};
  else if (t.degrees < 180)
    r = RECT{p2.x, p3.y, p1.x, p4.y};
  else if (t.degrees < 270)
    r = RECT{p4.x, p2.y, p3.x, p1.y};
  else
    r = RECT{p1.x, p4.y, p2.x, p3.y};
  out->left = r.left + offset.x;
  out->right = r.right + offset.x;
  out->top = r.top + offset.y;  // the largest y: y grows upward here
  out->bottom = r.bottom + offset.y;
  if (origin) *origin = POINT{p1.x + offset.x, p1.y + offset.y};
}

void CGraphUtils::MakeRotateRect(const RECT& rc, RECT* out, int degrees, POINT offset) {
  MakeOrigoAndRotateRect(nullptr, rc, out, degrees, offset);
}

HBITMAP CGraphUtils::BitmapRotate(HBITMAP bmp, int degrees) {
  graphics::Pixels src;
  if (!bmp || !graphics::ReadPixels(bmp, &src)) return nullptr;
  bool mono = graphics::IsMono(bmp);
  Turn t = TurnOf(degrees);
  const int W = src.width, H = src.height;
  // Source centred, y upward.
  const int x0 = -(W / 2), x1 = (W - 1) / 2, y0 = -((H - 1) / 2), y1 = H / 2;
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  bool first = true;
  for (int cx : {x0, x1})
    for (int cy : {y0, y1}) {
      POINT p = Forward(t, cx, cy);
      if (first || p.x < minX) minX = p.x;
      if (first || p.x > maxX) maxX = p.x;
      if (first || p.y < minY) minY = p.y;
      if (first || p.y > maxY) maxY = p.y;
      first = false;
    }
  graphics::Pixels dst;
  dst.width = maxX - minX + 1;
  dst.height = maxY - minY + 1;
  dst.bgr.assign(std::size_t(dst.width) * std::size_t(dst.height) * 3, 255);
  for (int col = 0; col < dst.width; ++col) {
    int x = minX + col;
    for (int row = 0; row < dst.height; ++row) {
      int y = maxY - row;
      int sx = (x * t.c - y * t.s) / 256, sy = (x * t.s + y * t.c) / 256;
      if (sx < x0 || sx > x1 || sy < y0 || sy > y1) continue;
      const std::uint8_t* s = src.At(sx - x0, y1 - sy);
      std::uint8_t* d = dst.At(col, row);
      d[0] = s[0], d[1] = s[1], d[2] = s[2];
    }
  }
  return graphics::MakeBitmap(dst, mono);
}

HBITMAP CGraphUtils::GetRotatedBitmapNT(HBITMAP bmp, float degrees, COLORREF background) {
  BITMAP bm;
  if (!bmp || GetObject(bmp, sizeof bm, &bm) != int(sizeof bm)) return nullptr;
  float rad = degrees * 3.14159265f / 180.0f;
  float cs = std::cos(rad), sn = std::sin(rad);
  const float W = float(bm.bmWidth), H = float(bm.bmHeight);
  int xs[3] = {int(W * cs), int(H * sn), int(W * cs + H * sn)};
  int ys[3] = {int(-W * sn), int(H * cs), int(H * cs - W * sn)};
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (int i = 0; i < 3; ++i) {
    minX = std::min(minX, xs[i]), maxX = std::max(maxX, xs[i]);
    minY = std::min(minY, ys[i]), maxY = std::max(maxY, ys[i]);
  }
  int w = maxX - minX, h = maxY - minY;
  if (w <= 0 || h <= 0) return nullptr;
  return graphics::DrawIntoNewBitmap(bmp, w, h, false, [&](HDC dst, HDC src) {
    RECT all{0, 0, w, h};
    FillRect(dst, &all, plat::gdi::OwnedBrush(CreateSolidBrush(background)));
    SetGraphicsMode(dst, GM_ADVANCED);
    XFORM xf{cs, -sn, sn, cs, float(-minX), float(-minY)};
    SetWorldTransform(dst, &xf);
    BitBlt(dst, 0, 0, bm.bmWidth, bm.bmHeight, src, 0, 0, SRCCOPY);
    ModifyWorldTransform(dst, nullptr, MWT_IDENTITY);
  });
}
