// A memory context on a white colour bitmap, and reading its pixels back through the DIB
// writer, for the drawing layer's tests.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include <QImage>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"

namespace plat::gdi::test {

// Names `face` in a logical font.
inline void SetFace(LOGFONTW& lf, std::u16string_view face) {
  std::copy_n(face.begin(), std::min<std::size_t>(face.size(), LF_FACESIZE - 1), lf.lfFaceName);
}

// Pixels that differ between two drawings, and pixels of the second not in `ground`.
inline std::pair<std::size_t, std::size_t> CompareInk(const QImage& placed, const QImage& painted, COLORREF ground) {
  EXPECT_EQ(placed.size(), painted.size());
  if (placed.size() != painted.size()) return {1, 0};
  const QRgb back = qRgb(GetRValue(ground), GetGValue(ground), GetBValue(ground));
  std::size_t differ = 0, inked = 0;
  for (int y = 0; y < painted.height(); ++y) {
    const QRgb* a = reinterpret_cast<const QRgb*>(placed.constScanLine(y));
    const QRgb* b = reinterpret_cast<const QRgb*>(painted.constScanLine(y));
    for (int x = 0; x < painted.width(); ++x) {
      differ += (a[x] & 0xFFFFFF) != (b[x] & 0xFFFFFF);
      inked += (b[x] & 0xFFFFFF) != (back & 0xFFFFFF);
    }
  }
  return {differ, inked};
}

// A memory context drawing on a white colour bitmap of w x h.
struct Canvas {
  HDC dc = nullptr;
  HBITMAP bmp = nullptr;
  HGDIOBJ old = nullptr;
  Canvas(int w, int h, int dpi = 96, bool mono = false) {
    dc = plat::gdi::CreateMemoryDC(dpi, dpi);
    bmp = mono ? CreateBitmap(w, h, 1, 1, nullptr) : CreateBitmap(w, h, 1, 32, nullptr);
    old = SelectObject(dc, bmp);
  }
  ~Canvas() {
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
  // Every pixel in `c`.
  void Fill(COLORREF c) {
    HBRUSH brush = CreateSolidBrush(c);
    RECT all{0, 0, Width(), Height()};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
  }
  COLORREF At(int x, int y) const {
    std::vector<std::uint8_t> rows = Rows();
    const std::uint8_t* p = rows.data() + (std::size_t(y) * Width() + x) * 4;
    return RGB(p[2], p[1], p[0]);
  }
  int Width() const { return bmp->width; }
  int Height() const { return bmp->height; }
  // 32-bit top-down rows through the DIB writer.
  std::vector<std::uint8_t> Rows() const {
    BITMAPINFO256 bi{};
    bi.bmiHeader.biSize = 40;
    bi.bmiHeader.biWidth = Width();
    bi.bmiHeader.biHeight = -Height();
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    std::vector<std::uint8_t> rows(std::size_t(Width()) * Height() * 4);
    EXPECT_EQ(GetDIBits(dc, bmp, 0, UINT(Height()), rows.data(), reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS),
              Height());
    return rows;
  }
  // The box holding every pixel that is not white; empty when none.
  RECT Ink() const {
    std::vector<std::uint8_t> rows = Rows();
    RECT r{Width(), Height(), -1, -1};
    for (int y = 0; y < Height(); ++y)
      for (int x = 0; x < Width(); ++x) {
        const std::uint8_t* p = rows.data() + (std::size_t(y) * Width() + x) * 4;
        if (p[0] != 255 || p[1] != 255 || p[2] != 255) {
          r.left = std::min<LONG>(r.left, x);
          r.top = std::min<LONG>(r.top, y);
          r.right = std::max<LONG>(r.right, x + 1);
          r.bottom = std::max<LONG>(r.bottom, y + 1);
        }
      }
    return r;
  }
  // How many pixels are not white.
  int InkCount() const {
    std::vector<std::uint8_t> rows = Rows();
    int n = 0;
    for (std::size_t i = 0; i < rows.size(); i += 4) n += rows[i] != 255 || rows[i + 1] != 255 || rows[i + 2] != 255;
    return n;
  }
};

}  // namespace plat::gdi::test
