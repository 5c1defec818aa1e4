// DIB sections (drawing shows in the caller's pixels, the caller's writes show in the next
// blit) and pattern brushes tiled from the brush origin.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/tests/Canvas.h"

namespace {

using plat::gdi::test::Canvas;

constexpr int kW = 16, kH = 8;

struct Info {
  BITMAPINFOHEADER h{};
  DWORD extra[256]{};  // masks or colour table
};

Info MakeInfo(int bits, bool topDown, DWORD compression = BI_RGB) {
  Info i;
  i.h.biSize = sizeof i.h;
  i.h.biWidth = kW;
  i.h.biHeight = topDown ? -kH : kH;
  i.h.biPlanes = 1;
  i.h.biBitCount = WORD(bits);
  i.h.biCompression = compression;
  if (compression == BI_BITFIELDS) {
    i.extra[0] = 0xF800;  // 5-6-5
    i.extra[1] = 0x07E0;
    i.extra[2] = 0x001F;
  } else if (bits <= 8) {
    const COLORREF colours[4] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 0, 255)};
    int n = bits == 1 ? 2 : 4;
    i.h.biClrUsed = DWORD(n);
    for (int k = 0; k < n; ++k)
      i.extra[k] =
          DWORD(GetBValue(colours[k])) | (DWORD(GetGValue(colours[k])) << 8) | (DWORD(GetRValue(colours[k])) << 16);
  }
  return i;
}

std::size_t Stride(int bits) { return ((std::size_t(kW) * bits + 31) / 32) * 4; }

std::uint8_t* Row(std::uint8_t* bits, int bpp, bool topDown, int y) {
  return bits + Stride(bpp) * std::size_t(topDown ? y : kH - 1 - y);
}

// The stored value of a pixel: a table index, or the packed colour.
std::uint32_t Raw(std::uint8_t* bits, int bpp, bool topDown, int x, int y) {
  std::uint8_t* r = Row(bits, bpp, topDown, y);
  switch (bpp) {
    case 1:
      return (r[x / 8] >> (7 - x % 8)) & 1;
    case 4:
      return x % 2 ? r[x / 2] & 0xF : r[x / 2] >> 4;
    case 8:
      return r[x];
    case 16:
      return std::uint32_t(r[2 * x] | (r[2 * x + 1] << 8));
    case 24:
      return std::uint32_t(r[3 * x] | (r[3 * x + 1] << 8) | (r[3 * x + 2] << 16));
    default: {
      std::uint32_t v;
      std::memcpy(&v, r + 4 * x, 4);
      return v & 0xFFFFFF;
    }
  }
}

void SetRaw(std::uint8_t* bits, int bpp, bool topDown, int x, int y, std::uint32_t v) {
  std::uint8_t* r = Row(bits, bpp, topDown, y);
  switch (bpp) {
    case 1:
      r[x / 8] = std::uint8_t((r[x / 8] & ~(0x80 >> (x % 8))) | (v ? 0x80 >> (x % 8) : 0));
      break;
    case 4:
      r[x / 2] = std::uint8_t(x % 2 ? (r[x / 2] & 0xF0) | v : (r[x / 2] & 0x0F) | (v << 4));
      break;
    case 8:
      r[x] = std::uint8_t(v);
      break;
    case 16:
      r[2 * x] = std::uint8_t(v);
      r[2 * x + 1] = std::uint8_t(v >> 8);
      break;
    case 24:
      r[3 * x] = std::uint8_t(v);
      r[3 * x + 1] = std::uint8_t(v >> 8);
      r[3 * x + 2] = std::uint8_t(v >> 16);
      break;
    default:
      std::memcpy(r + 4 * x, &v, 4);
      break;
  }
}

TEST(DibSection, DrawingAndCallerWritesMeet) {
  struct Case {
    int bits;
    DWORD compression;
    COLORREF drawn;         // colour filled through the context
    std::uint32_t stored;   // how it is stored
    COLORREF shown;         // how a blit shows it
    std::uint32_t written;  // a value the caller stores
    COLORREF seen;          // how a blit shows it
  } cases[] = {
      {1, BI_RGB, RGB(255, 255, 255), 1, RGB(255, 255, 255), 1, RGB(255, 255, 255)},
      {4, BI_RGB, RGB(255, 0, 0), 2, RGB(255, 0, 0), 3, RGB(0, 0, 255)},
      {8, BI_RGB, RGB(250, 5, 5), 2, RGB(255, 0, 0), 3, RGB(0, 0, 255)},  // nearest table entry
      {16, BI_RGB, RGB(255, 0, 0), 0x7C00, RGB(255, 0, 0), 0x001F, RGB(0, 0, 255)},
      {16, BI_BITFIELDS, RGB(0, 255, 0), 0x07E0, RGB(0, 255, 0), 0xF800, RGB(255, 0, 0)},
      {24, BI_RGB, RGB(10, 20, 30), 0x0A141E, RGB(10, 20, 30), 0x332211, RGB(0x33, 0x22, 0x11)},
      {32, BI_RGB, RGB(10, 20, 30), 0x0A141E, RGB(10, 20, 30), 0x445566, RGB(0x44, 0x55, 0x66)},
  };
  for (const auto& c : cases)
    for (bool topDown : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.bits << " bits" << (c.compression ? " with masks" : "")
                                      << (topDown ? " top-down" : " bottom-up"));
      Info info = MakeInfo(c.bits, topDown, c.compression);
      HDC dc = plat::gdi::CreateMemoryDC(96, 96);
      void* mem = nullptr;
      HBITMAP dib = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &mem, nullptr, 0);
      ASSERT_NE(dib, nullptr);
      ASSERT_NE(mem, nullptr);
      auto* bits = static_cast<std::uint8_t*>(mem);
      EXPECT_EQ(Raw(bits, c.bits, topDown, 3, 2), 0u);  // starts black (index 0)
      BITMAP bm;
      ASSERT_EQ(GetObject(dib, sizeof bm, &bm), int(sizeof bm));
      EXPECT_EQ(bm.bmBits, mem);
      EXPECT_EQ(bm.bmBitsPixel, c.bits);
      EXPECT_EQ(bm.bmWidthBytes, LONG(Stride(c.bits)));
      HGDIOBJ old = SelectObject(dc, dib);
      // Drawing shows in the caller's pixels at once.
      HBRUSH br = CreateSolidBrush(c.drawn);
      RECT rc{2, 1, 5, 3};
      FillRect(dc, &rc, br);
      EXPECT_EQ(Raw(bits, c.bits, topDown, 2, 1), c.stored);
      EXPECT_EQ(Raw(bits, c.bits, topDown, 4, 2), c.stored);
      EXPECT_EQ(Raw(bits, c.bits, topDown, 5, 2), 0u);
      EXPECT_EQ(Raw(bits, c.bits, topDown, 2, 3), 0u);
      // The caller's writes show in the next blit.
      SetRaw(bits, c.bits, topDown, 10, 6, c.written);
      Canvas out(kW, kH);
      ASSERT_TRUE(BitBlt(out.dc, 0, 0, kW, kH, dc, 0, 0, SRCCOPY));
      EXPECT_EQ(out.At(10, 6), c.seen);
      EXPECT_EQ(out.At(3, 1), c.shown);
      EXPECT_EQ(out.At(0, 0), RGB(0, 0, 0));
      // Drawing after the caller wrote keeps the caller's pixel.
      SetPixel(dc, 0, 7, c.drawn);
      EXPECT_EQ(Raw(bits, c.bits, topDown, 10, 6), c.written);
      EXPECT_EQ(Raw(bits, c.bits, topDown, 0, 7), c.stored);
      SelectObject(dc, old);
      DeleteObject(br);
      EXPECT_TRUE(DeleteObject(dib));
      DeleteDC(dc);
    }
}

TEST(DibSection, RefusesWhatItCannotHold) {
  HDC dc = plat::gdi::CreateMemoryDC(96, 96);
  Info rle = MakeInfo(8, false, BI_RLE8);
  void* bits = reinterpret_cast<void*>(1);
  EXPECT_EQ(CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&rle), DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(bits, nullptr);
  Info ok = MakeInfo(24, false);
  int mapping = 0;
  EXPECT_EQ(CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&ok), DIB_RGB_COLORS, &bits, &mapping, 0), nullptr);
  Info huge = MakeInfo(32, false);
  huge.h.biWidth = 100000;
  huge.h.biHeight = 100000;
  EXPECT_EQ(CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&huge), DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  DeleteDC(dc);
}

// 8 x 8 patterns: pixel (x, y) of the filled area takes the pattern's pixel at its offset
// from the brush origin.
TEST(PatternBrush, TilesFromTheBrushOrigin) {
  // A monochrome pattern: a diagonal and a bar, set bits white.
  std::uint8_t mono[16];
  for (int y = 0; y < 8; ++y) {
    mono[2 * y] = std::uint8_t((0x80 >> y) | (y == 5 ? 0xFF : 0));
    mono[2 * y + 1] = 0;
  }
  HBITMAP monoBmp = CreateBitmap(8, 8, 1, 1, mono);
  auto monoBit = [&](int x, int y) { return (mono[2 * y] >> (7 - x)) & 1; };
  HBITMAP colourBmp = CreateBitmap(8, 8, 1, 32, nullptr);
  {
    HDC m = plat::gdi::CreateMemoryDC(96, 96);
    HGDIOBJ o = SelectObject(m, colourBmp);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) SetPixel(m, x, y, RGB(x * 30, y * 30, 100));
    SelectObject(m, o);
    DeleteDC(m);
  }
  HBRUSH monoBrush = CreatePatternBrush(monoBmp), colourBrush = CreatePatternBrush(colourBmp);
  ASSERT_NE(monoBrush, nullptr);
  ASSERT_NE(colourBrush, nullptr);
  // The brushes keep their own copies.
  EXPECT_TRUE(DeleteObject(monoBmp));
  EXPECT_TRUE(DeleteObject(colourBmp));
  LOGBRUSH lb;
  ASSERT_EQ(GetObject(colourBrush, sizeof lb, &lb), int(sizeof lb));
  EXPECT_EQ(lb.lbStyle, BS_PATTERN);
  const COLORREF text = RGB(200, 0, 0), back = RGB(0, 0, 200);
  enum Way { Fill, Pat, Shape };
  struct Case {
    bool mono;
    POINT org;
    Way way;
  } cases[] = {
      {true, {0, 0}, Fill},  {true, {3, 5}, Fill}, {true, {-2, 9}, Pat},   {true, {3, 5}, Shape},
      {false, {0, 0}, Fill}, {false, {6, 1}, Pat}, {false, {6, 1}, Shape}, {false, {0, 0}, Shape},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.mono ? "mono" : "colour") << " origin " << c.org.x << "," << c.org.y
                                    << " way " << c.way);
    Canvas cv(24, 24);
    SetTextColor(cv.dc, text);
    SetBkColor(cv.dc, back);
    SetBrushOrgEx(cv.dc, c.org.x, c.org.y, nullptr);
    HBRUSH br = c.mono ? monoBrush : colourBrush;
    RECT rc{2, 3, 22, 21};
    if (c.way == Fill) {
      FillRect(cv.dc, &rc, br);
    } else {
      HGDIOBJ ob = SelectObject(cv.dc, br), op = SelectObject(cv.dc, GetStockObject(NULL_PEN));
      if (c.way == Pat) {
        PatBlt(cv.dc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, PATCOPY);
      } else {
        const POINT box[4] = {{rc.left, rc.top}, {rc.right, rc.top}, {rc.right, rc.bottom}, {rc.left, rc.bottom}};
        Polygon(cv.dc, box, 4);
      }
      SelectObject(cv.dc, ob);
      SelectObject(cv.dc, op);
    }
    int wrong = 0;
    const std::vector<std::uint8_t> rows = cv.Rows();
    // Inside, one pixel in from the edges (where outlines and fills may differ by a pixel).
    for (int y = rc.top + 1; y < rc.bottom - 1; ++y)
      for (int x = rc.left + 1; x < rc.right - 1; ++x) {
        int px = ((x - c.org.x) % 8 + 8) % 8, py = ((y - c.org.y) % 8 + 8) % 8;
        COLORREF want = c.mono ? (monoBit(px, py) ? back : text) : RGB(px * 30, py * 30, 100);
        const std::uint8_t* p = rows.data() + (std::size_t(y) * 24 + std::size_t(x)) * 4;
        if (RGB(p[2], p[1], p[0]) != want && ++wrong <= 3) ADD_FAILURE() << "pixel " << x << "," << y;
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(cv.At(0, 0), RGB(255, 255, 255));
  }
  DeleteObject(monoBrush);
  DeleteObject(colourBrush);
}

}  // namespace
