// Transparent drawing, colour replacement and the memory drawing surface, read back pixel
// by pixel through the surface's context.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "PrinterDrivers/framework/DriverSurface.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Dib.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kRed = RGB(255, 0, 0),
                   kBlue = RGB(0, 0, 255);

// A packed 24-bit DIB of w x h pixels, `colour(x, y)` for each (y counted from the top).
template <class F>
plat::HGLOBAL MakeDib(int w, int h, F colour) {
  const std::size_t stride = plat::gdi::DibStride(w, 24);
  plat::HGLOBAL dib = plat::GlobalAlloc(plat::GHND, sizeof(BITMAPINFOHEADER) + stride * static_cast<std::size_t>(h));
  auto* p = static_cast<std::uint8_t*>(plat::GlobalLock(dib));
  BITMAPINFOHEADER hd{};
  hd.biSize = sizeof hd;
  hd.biWidth = w;
  hd.biHeight = h;
  hd.biPlanes = 1;
  hd.biBitCount = 24;
  hd.biSizeImage = static_cast<DWORD>(stride * static_cast<std::size_t>(h));
  std::memcpy(p, &hd, sizeof hd);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* px = p + sizeof hd + static_cast<std::size_t>(h - 1 - y) * stride + x * 3;
      const COLORREF c = colour(x, y);
      px[0] = GetBValue(c);
      px[1] = GetGValue(c);
      px[2] = GetRValue(c);
    }
  plat::GlobalUnlock(dib);
  return dib;
}

plat::HGLOBAL Solid(int w, int h, COLORREF c) {
  return MakeDib(w, h, [c](int, int) { return c; });
}

class SurfaceTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (plat::HGLOBAL d : dibs_) plat::GlobalFree(d);
  }
  plat::HGLOBAL Keep(plat::HGLOBAL d) {
    dibs_.push_back(d);
    return d;
  }
  std::vector<plat::HGLOBAL> dibs_;
};

TEST_F(SurfaceTest, TransparentColourLeavesTheContextAlone) {
  MemSurface* s = MemSurface_Create(40, 20, 0, nullptr, 0);
  ASSERT_TRUE(s);
  HDC dc = MemSurface_DC(s);
  ASSERT_EQ(MemSurface_BltDib(s, 0, 0, Keep(Solid(40, 20, kBlue)), SRCCOPY, -1), 1);
  // white with a red square in the middle; white is the transparent colour
  plat::HGLOBAL ring = Keep(MakeDib(10, 10, [](int x, int y) { return x >= 3 && x < 7 && y >= 3 && y < 7 ? kRed : kWhite; }));
  ASSERT_GT(DrawDibToDC(dc, RECT{5, 5, 14, 14}, ring, 1, kWhite, SRCCOPY), 0);
  EXPECT_EQ(GetPixel(dc, 5, 5), kBlue);
  EXPECT_EQ(GetPixel(dc, 9, 9), kRed);
  EXPECT_EQ(GetPixel(dc, 14, 14), kBlue);
  // without transparency the white is drawn; the rectangle is inclusive (10 x 10)
  ASSERT_GT(DrawDibToDC(dc, RECT{20, 5, 29, 14}, ring, 0, kWhite, SRCCOPY), 0);
  EXPECT_EQ(GetPixel(dc, 20, 5), kWhite);
  EXPECT_EQ(GetPixel(dc, 29, 14), kWhite);
  EXPECT_EQ(GetPixel(dc, 30, 15), kBlue);
  EXPECT_EQ(MemSurface_Destroy(s), 1);
  EXPECT_EQ(MemSurface_Destroy(nullptr), 0);
}

TEST_F(SurfaceTest, ColourReplacement) {
  plat::HGLOBAL d = Keep(MakeDib(4, 1, [](int x, int) { return x < 2 ? kRed : x == 2 ? kBlue : kWhite; }));
  ASSERT_EQ(ReplaceDibColour(d, kRed, kBlack, 0, 0), 1);
  MemSurface* s = MemSurface_Create(4, 1, 0, nullptr, 0);
  ASSERT_EQ(MemSurface_BltDib(s, 0, 0, d, SRCCOPY, -1), 1);
  EXPECT_EQ(GetPixel(MemSurface_DC(s), 0, 0), kBlack);
  EXPECT_EQ(GetPixel(MemSurface_DC(s), 2, 0), kBlue);
  ASSERT_EQ(ReplaceDibColour(d, kBlack, kBlack, 1, kWhite), 1);  // everything else white
  ASSERT_EQ(MemSurface_BltDib(s, 0, 0, d, SRCCOPY, -1), 1);
  EXPECT_EQ(GetPixel(MemSurface_DC(s), 1, 0), kBlack);
  EXPECT_EQ(GetPixel(MemSurface_DC(s), 2, 0), kWhite);
  EXPECT_EQ(ReplaceDibColour(nullptr, kRed, kBlack, 0, 0), 0);
  MemSurface_Destroy(s);
}

// A packed 16-bit DIB of one row: BI_RGB (5-5-5) or BI_BITFIELDS with the masks after the
// header, then the pixel words.
plat::HGLOBAL MakeDib16(DWORD compression, const std::uint32_t (&masks)[3], const std::vector<std::uint16_t>& row) {
  const int w = static_cast<int>(row.size());
  const std::size_t stride = plat::gdi::DibStride(w, 16), maskBytes = compression == BI_BITFIELDS ? 12 : 0;
  plat::HGLOBAL dib = plat::GlobalAlloc(plat::GHND, sizeof(BITMAPINFOHEADER) + maskBytes + stride);
  auto* p = static_cast<std::uint8_t*>(plat::GlobalLock(dib));
  BITMAPINFOHEADER hd{};
  hd.biSize = sizeof hd;
  hd.biWidth = w;
  hd.biHeight = 1;
  hd.biPlanes = 1;
  hd.biBitCount = 16;
  hd.biCompression = compression;
  hd.biSizeImage = static_cast<DWORD>(stride);
  std::memcpy(p, &hd, sizeof hd);
  if (maskBytes) std::memcpy(p + sizeof hd, masks, 12);
  std::memcpy(p + sizeof hd + maskBytes, row.data(), row.size() * 2);
  plat::GlobalUnlock(dib);
  return dib;
}

std::vector<std::uint16_t> Row16(plat::HGLOBAL dib, std::size_t pixelsAt, int w) {
  std::vector<std::uint16_t> row(static_cast<std::size_t>(w));
  std::memcpy(row.data(), static_cast<std::uint8_t*>(plat::GlobalLock(dib)) + pixelsAt, row.size() * 2);
  plat::GlobalUnlock(dib);
  return row;
}

TEST_F(SurfaceTest, ColourReplacementOnSixteenBits) {
  // red, blue, white, light red; the top bit of the first pixel lies outside the masks
  const struct {
    const char* name;
    DWORD compression;
    std::uint32_t masks[3];
    std::uint16_t red, blue, white, lightRed;
  } kinds[] = {
      {"5-5-5", BI_RGB, {0x7C00, 0x03E0, 0x001F}, 0x7C00, 0x001F, 0x7FFF, 0x7C00 | (8 << 5) | 8},
      {"5-6-5 masks", BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}, 0xF800, 0x001F, 0xFFFF, 0xF800 | (16 << 5) | 8},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.name);
    const bool spare = k.compression == BI_RGB;  // 5-5-5 leaves bit 15 free
    const std::uint16_t first = static_cast<std::uint16_t>(k.red | (spare ? 0x8000 : 0));
    plat::HGLOBAL d = Keep(MakeDib16(k.compression, k.masks, {first, k.blue, k.white, k.lightRed}));
    const std::size_t at = sizeof(BITMAPINFOHEADER) + (k.compression == BI_BITFIELDS ? 12 : 0);
    // a colour between two steps of the DIB matches the pixel it would be stored as
    ASSERT_EQ(ReplaceDibColour(d, RGB(250, 1, 2), kBlack, 0, 0), 1);
    std::vector<std::uint16_t> row = Row16(d, at, 4);
    EXPECT_EQ(row[0], spare ? 0x8000 : 0);
    EXPECT_EQ(row[1], k.blue);
    EXPECT_EQ(row[3], k.lightRed);
    ASSERT_EQ(ReplaceDibColour(d, kBlack, kRed, 1, kWhite), 1);
    row = Row16(d, at, 4);
    EXPECT_EQ(row[0], first);
    EXPECT_EQ(row[1], k.white);
    EXPECT_EQ(row[2], k.white);
    EXPECT_EQ(row[3], k.white);
    // the platform's own reading of the DIB agrees
    MemSurface* s = MemSurface_Create(4, 1, 0, nullptr, 0);
    ASSERT_EQ(MemSurface_BltDib(s, 0, 0, d, SRCCOPY, -1), 1);
    EXPECT_EQ(GetPixel(MemSurface_DC(s), 0, 0), kRed);
    EXPECT_EQ(GetPixel(MemSurface_DC(s), 1, 0), kWhite);
    MemSurface_Destroy(s);
  }
}

TEST_F(SurfaceTest, MonochromeSurfaceGivesItsRows) {
  MemSurface* s = MemSurface_Create(20, 10, -1, nullptr, 0);
  ASSERT_TRUE(s);
  RECT r{};
  BITMAPINFOHEADER hd{};
  void* pixels = nullptr;
  EXPECT_EQ(MemSurface_GetImage(s, 1, &r, &hd, &pixels), 0);
  ASSERT_EQ(MemSurface_BltDib(s, 9, 6, Keep(Solid(3, 2, kBlack)), SRCCOPY, -1), 1);
  ASSERT_EQ(MemSurface_GetImage(s, 1, &r, &hd, &pixels), 1);
  EXPECT_EQ(r.left, 9);
  EXPECT_EQ(r.top, 6);
  EXPECT_EQ(r.bottom, 8);
  EXPECT_EQ(hd.biBitCount, 1);
  EXPECT_EQ(hd.biWidth, 20);
  EXPECT_EQ(hd.biHeight, 2);
  EXPECT_EQ(hd.biSizeImage, 8u);  // two rows of 4 bytes
  // both rows: white (set bits) but for x 9-11
  const auto* rows = static_cast<const std::uint8_t*>(pixels);
  for (int y = 0; y < 2; ++y) {
    const std::uint8_t* row = rows + y * 4;
    EXPECT_EQ(row[0], 0xFF);
    EXPECT_EQ(row[1], 0x8F) << y;  // x 8 white, 9-11 black, 12-15 white
    EXPECT_EQ(row[2] & 0xF0, 0xF0);
  }
  // the whole surface: the top row is the last stored one, all white
  ASSERT_EQ(MemSurface_GetImage(s, 0, &r, &hd, &pixels), 1);
  EXPECT_EQ(hd.biHeight, 10);
  EXPECT_EQ(static_cast<const std::uint8_t*>(pixels)[9 * 4 + 1], 0xFF);
  EXPECT_EQ(static_cast<const std::uint8_t*>(pixels)[2 * 4 + 1], 0x8F);  // row 7 from the top
  EXPECT_EQ(MemSurface_Destroy(s), 1);
}

TEST_F(SurfaceTest, SectionsStartWhite) {
  for (int bits : {1, 8, 24, 32}) {
    BITMAPINFOHEADER hd{};
    void* pixels = nullptr;
    HBITMAP bmp = CreateDibSectionForBitmap(nullptr, 9, 3, bits, &hd, &pixels);
    ASSERT_TRUE(bmp) << bits;
    EXPECT_EQ(hd.biBitCount, bits);
    EXPECT_EQ(hd.biWidth, 9);
    ASSERT_TRUE(pixels);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    EXPECT_EQ(GetPixel(dc, 0, 0), kWhite) << bits;
    EXPECT_EQ(GetPixel(dc, 8, 2), kWhite) << bits;
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bmp);
  }
  EXPECT_EQ(CreateDibSectionForBitmap(nullptr, 9, 3, 4, nullptr, nullptr), nullptr);
  EXPECT_EQ(CreateDibSectionForBitmap(nullptr, 0, 3, 24, nullptr, nullptr), nullptr);
}

TEST_F(SurfaceTest, DrawnAreaIsTrackedAndCutAtTheEdges) {
  MemSurface* s = MemSurface_Create(100, 50, 0, nullptr, 0);
  ASSERT_TRUE(s);
  RECT r{};
  BITMAPINFOHEADER hd{};
  void* pixels = nullptr;
  EXPECT_EQ(CopyCanvasRegionToBitmap(s, 1, &r, 0, 0), nullptr);  // untouched: nothing
  EXPECT_EQ(MemSurface_GetImage(s, 1, &r, &hd, &pixels), 0);
  // starting at the right edge: nothing drawn, still a success
  EXPECT_EQ(MemSurface_BltDib(s, 100, 0, Keep(Solid(5, 5, kRed)), SRCCOPY, -1), 1);
  EXPECT_EQ(MemSurface_Drawings(s), 0);
  // 10 x 10 at (95, 45): cut to 5 x 5
  ASSERT_EQ(MemSurface_BltDib(s, 95, 45, Keep(Solid(10, 10, kBlack)), SRCCOPY, -1), 1);
  ASSERT_EQ(MemSurface_BltDib(s, 90, 40, Keep(Solid(2, 2, kBlack)), SRCCOPY, -1), 1);
  EXPECT_EQ(MemSurface_Drawings(s), 2);
  ASSERT_EQ(MemSurface_GetImage(s, 1, &r, &hd, &pixels), 1);
  EXPECT_EQ(r.left, 90);
  EXPECT_EQ(r.top, 40);
  EXPECT_EQ(r.right, 100);
  EXPECT_EQ(r.bottom, 50);
  EXPECT_EQ(hd.biWidth, 100);  // full rows
  EXPECT_EQ(hd.biHeight, 10);
  // the first stored row is the rectangle's lowest: black from x 95 on, white before
  const auto* row = static_cast<const std::uint8_t*>(pixels);
  EXPECT_EQ(row[94 * 3], 255);
  EXPECT_EQ(row[95 * 3], 0);
  EXPECT_EQ(row[99 * 3 + 2], 0);
  // the whole surface without clipping
  ASSERT_EQ(MemSurface_GetImage(s, 0, &r, &hd, &pixels), 1);
  EXPECT_EQ(hd.biHeight, 50);
  EXPECT_EQ(r.right, 100);

  // a copy of the drawn area grown by 4 x 4 stays inside the surface; mode 0 copies are
  // one-bit sections
  HBITMAP copy = CopyCanvasRegionToBitmap(s, 1, &r, 4, 4);
  ASSERT_TRUE(copy);
  BITMAP bm{};
  ASSERT_TRUE(GetObject(copy, sizeof bm, &bm));
  EXPECT_EQ(bm.bmWidth, 10);
  EXPECT_EQ(bm.bmHeight, 10);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, copy);
  EXPECT_EQ(GetPixel(dc, 0, 0), kBlack);  // the 2 x 2 square at (90, 40)
  EXPECT_EQ(GetPixel(dc, 2, 2), kWhite);
  EXPECT_EQ(GetPixel(dc, 9, 9), kBlack);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(copy);
  MemSurface_Destroy(s);
}

TEST_F(SurfaceTest, BitmapsDrawWithAndWithoutTransparency) {
  struct {
    int mode, monochrome, bits;
  } kinds[] = {{-1, 0, 1}, {0, 1, 1}, {1, 0, 24}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.mode);
    MemSurface* s = MemSurface_Create(30, 30, k.mode, nullptr, k.monochrome);
    ASSERT_TRUE(s);
    HDC dc = MemSurface_DC(s);
    EXPECT_EQ(GetPixel(dc, 0, 0), kWhite);
    // a black bitmap with a white 2 x 2 hole
    HBITMAP bmp = CreateCompatibleBitmap(dc, 6, 6);
    HDC src = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(src, bmp);
    PatBlt(src, 0, 0, 6, 6, BLACKNESS);
    PatBlt(src, 2, 2, 2, 2, WHITENESS);
    SelectObject(src, old);
    DeleteDC(src);
    ASSERT_EQ(MemSurface_BltBitmap(s, 27, 27, bmp, SRCCOPY, -1), 1);
    EXPECT_EQ(GetPixel(dc, 27, 27), kBlack);
    EXPECT_EQ(GetPixel(dc, 29, 29), kWhite);  // the hole
    ASSERT_EQ(MemSurface_BltBitmap(s, 30, 5, bmp, SRCCOPY, -1), 1);  // beyond the edge
    PatBlt(dc, 0, 0, 10, 10, BLACKNESS);
    ASSERT_EQ(MemSurface_BltBitmap(s, 0, 0, bmp, SRCCOPY, kWhite), 1);
    EXPECT_EQ(GetPixel(dc, 2, 2), kBlack);  // the hole let the black through
    RECT r{};
    HBITMAP copy = CopyCanvasRegionToBitmap(s, 1, &r, 0, 0);
    ASSERT_TRUE(copy);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 30);
    BITMAP bm{};
    GetObject(copy, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, k.bits);
    DeleteObject(copy);
    DeleteObject(bmp);
    MemSurface_Destroy(s);
  }
}

// A surface refused half made (its context made, its bitmap too large) and a surface drawn
// on, copied and destroyed leave no context or bitmap alive but the copy handed back.
TEST_F(SurfaceTest, NoSurfaceLeavesAnObjectBehind) {
  MemSurface_Destroy(MemSurface_Create(4, 4, 0, nullptr, 0));  // the stock objects exist from here on
  const std::size_t before = plat::gdi::LiveHandleCount();
  EXPECT_EQ(MemSurface_Create(20000, 20000, -1, nullptr, 0), nullptr);
  EXPECT_EQ(MemSurface_Create(20000, 20000, 0, nullptr, 1), nullptr);
  EXPECT_EQ(plat::gdi::LiveHandleCount(), before);
  HBITMAP picture = CreateBitmap(6, 6, 1, 1, nullptr);
  for (int mode : {-1, 0, 1}) {
    SCOPED_TRACE(mode);
    MemSurface* s = MemSurface_Create(30, 30, mode, nullptr, 0);
    ASSERT_TRUE(s);
    const std::size_t withSurface = plat::gdi::LiveHandleCount();
    ASSERT_EQ(MemSurface_BltBitmap(s, 2, 2, picture, SRCCOPY, -1), 1);   // through a context of its own
    ASSERT_EQ(MemSurface_BltBitmap(s, 40, 2, picture, SRCCOPY, -1), 1);  // beyond the edge: nothing drawn
    EXPECT_EQ(plat::gdi::LiveHandleCount(), withSurface);
    HBITMAP copy = CopyCanvasRegionToBitmap(s, 1, nullptr, 0, 0);
    ASSERT_TRUE(copy);
    EXPECT_EQ(plat::gdi::LiveHandleCount(), withSurface + 1);
    EXPECT_EQ(MemSurface_Destroy(s), 1);
    DeleteObject(copy);
    EXPECT_EQ(plat::gdi::LiveHandleCount(), before + 1);  // the picture alone
  }
  DeleteObject(picture);
  EXPECT_EQ(plat::gdi::LiveHandleCount(), before);
}

}  // namespace
