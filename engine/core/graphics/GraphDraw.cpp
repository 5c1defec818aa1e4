// Drawing bitmaps into the view, printing DIBs with a transparent colour, blending.
#include <algorithm>
#include <cstring>

#include "engine/core/graphics/GraphDib.h"
#include "engine/core/graphics/GraphUtils.h"
#include "engine/core/graphics/GraphicsLabel.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"

void CGraphUtils::DisplayBitmap(HDC dc, HBITMAP bmp, const RECT& rc, BYTE, bool defaultColour, bool mirror, BYTE option,
                                int brightness, bool keep, COLORREF colour) {
  if (!dc || !bmp) return;
  if (mirror) {
    if (const plat::gdi::OwnedBitmap mirrored(graphics::MirroredCopy(bmp)); mirrored) {
      DisplayBitmap(dc, mirrored, rc, 0, defaultColour, false, option, brightness, keep, colour);
      return;
    }
  }
  HBITMAP draw = bmp;
  plat::gdi::OwnedBitmap made;  // the copy drawn in place of bmp
  // Each step that gives a new bitmap replaces the one before it.
  auto next = [&](HBITMAP step) {
    if (!step || step == draw) return;
    made.reset(step);
    draw = step;
  };
  bool mono = graphics::IsMono(bmp);
  if (!keep && label_ && label_->AskPrinter(IGraphicsLabel::PrinterQuery::ColourPrinter) == 0 && !mono) {
    POINT pts[2] = {{rc.left, rc.top}, {rc.right, rc.bottom}};
    LPtoDP(dc, pts, 2);
    int w = std::abs(pts[1].x - pts[0].x), h = std::abs(pts[1].y - pts[0].y);
    next(w > 0 && h > 0 ? ChangeBitmapSize(bmp, w, h) : nullptr);
    next(ChangeBitmapBrightness(draw, (option & 0x02) ? brightness : -brightness));
    next(ToGray(draw));
  }
  COLORREF text = colour;
  if (defaultColour && label_ && !label_->RgbColorFlag()) text = 0xC0C0C0;
  if (label_) text = label_->MakeColorVisibleIfSameAsPaperColor(text);
  COLORREF paper = label_ ? label_->PaperColor() : 0;
  COLORREF oldText = SetTextColor(dc, text), oldBk = SetBkColor(dc, paper ? paper : RGB(255, 255, 255));
  BITMAP bm;
  GetObject(draw, sizeof bm, &bm);
  const plat::gdi::OwnedDC mem(CreateCompatibleDC(dc));
  plat::gdi::SelectedObject drawing(mem, draw);
  int oldMode;
  if (graphics::IsMono(draw)) {
    oldMode = SetStretchBltMode(dc, BLACKONWHITE);
    bool copy = paper == 0 || (label_ && label_->AskPrinter(IGraphicsLabel::PrinterQuery::CopyBitmaps) != 0);
    StretchBlt(dc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, mem, 0, 0, bm.bmWidth, bm.bmHeight,
               copy ? SRCCOPY : SRCAND);
  } else {
    oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, mem, 0, 0, bm.bmWidth, bm.bmHeight,
               SRCCOPY);
  }
  SetStretchBltMode(dc, oldMode);
  drawing.restore();
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBk);
}

int CGraphUtils::PrintDibEx(HDC dc, const RECT& rc, plat::HGLOBAL dib, bool transparent, COLORREF transparentColour,
                            DWORD rop) {
  if (!dc || !dib) return 0;
  int w = rc.right - rc.left + 1, h = rc.bottom - rc.top + 1;
  auto stretch = [&](plat::HGLOBAL block, DWORD op) {
    int r = 0;
    const void* p = plat::GlobalLock(block);
    std::size_t size = plat::GlobalSize(block);
    plat::gdi::DibLayout l;
    if (p && plat::gdi::ReadDibLayout(p, size, &l) && l.bitsOffset <= size && size - l.bitsOffset >= l.imageSize)
      r = StretchDIBits(dc, rc.left, rc.top, w, h, 0, 0, l.width, l.height,
                        static_cast<const std::uint8_t*>(p) + l.bitsOffset, static_cast<const BITMAPINFO*>(p),
                        DIB_RGB_COLORS, op);
    if (p) plat::GlobalUnlock(block);
    return r;
  };
  if (!transparent) return stretch(dib, rop);
  plat::HGLOBAL mask = MakeMemoryCopy(dib), picture = MakeMemoryCopy(dib);
  int r = 0;
  if (mask && picture) {
    ReplaceColorToBackground(mask, transparentColour, RGB(255, 255, 255), true, RGB(0, 0, 0));
    ReplaceColorToBackground(picture, transparentColour, RGB(0, 0, 0), false, 0);
    stretch(mask, SRCAND);
    r = stretch(picture, SRCPAINT);
  }
  if (mask) plat::GlobalFree(mask);
  if (picture) plat::GlobalFree(picture);
  return r;
}

int CGraphUtils::TransparentBitBlt(HDC dst, int x, int y, int w, int h, HBITMAP bmp, int bmpW, int bmpH, HDC, int xs,
                                   int ys, int ws, int hs, int percent, bool useKey, COLORREF key) {
  if (!dst || !bmp || bmpW == 0 || bmpH == 0 || y < 0) return 0;
  graphics::Pixels px;
  if (!graphics::ReadPixels(bmp, &px)) return 0;
  // The blend works on a premultiplied copy: the caller's bitmap stays as it was, so
  // drawing it again gives the same picture.
  std::vector<std::uint8_t> bgra(std::size_t(px.width) * std::size_t(px.height) * 4, 0);
  int alpha = 255 - (percent * 255 / 100);
  alpha = std::clamp(alpha, 0, 255);
  for (int row = 0; row < px.height; ++row)
    for (int col = 0; col < px.width; ++col) {
      const std::uint8_t* s = px.At(col, row);
      std::uint8_t* d = bgra.data() + (std::size_t(row) * std::size_t(px.width) + std::size_t(col)) * 4;
      bool inside = col >= xs && col < xs + ws && row >= ys && row < ys + hs;
      int a = alpha;
      if (!inside)
        a = 255;
      else if (useKey && s[2] == GetRValue(key) && s[1] == GetGValue(key) && s[0] == GetBValue(key))
        a = 0;
      d[0] = std::uint8_t(s[0] * a / 255);
      d[1] = std::uint8_t(s[1] * a / 255);
      d[2] = std::uint8_t(s[2] * a / 255);
      d[3] = std::uint8_t(a);
    }
  return plat::gdi::AlphaBlendPremultiplied(dst, x, y, w, h, bgra.data(), px.width, px.height, xs, ys, ws, hs);
}
