#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/util/GdiCopies.h"
#include "platform/gdi/Gdi.h"

using namespace ovn;

namespace {
std::vector<BYTE> Bits(HBITMAP b) {
  std::vector<BYTE> v(static_cast<std::size_t>(GetBitmapBits(b, 0, nullptr)));
  GetBitmapBits(b, LONG(v.size()), v.data());
  return v;
}
}  // namespace

TEST(GdiCopies, BitmapsKeepSizeDepthAndPixels) {
  struct Case {
    int width, height, bits;
  } cases[] = {{5, 3, 32}, {17, 4, 1}, {1, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bits);
    HBITMAP src = CreateBitmap(c.width, c.height, 1, c.bits, nullptr);
    std::vector<BYTE> pattern(static_cast<std::size_t>(GetBitmapBits(src, 0, nullptr)));
    for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = BYTE(i * 37 + 11);
    SetBitmapBits(src, DWORD(pattern.size()), pattern.data());

    HBITMAP copy = CopyBitmap(src);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, src);
    BITMAP a, b;
    GetObjectW(src, sizeof a, &a);
    GetObjectW(copy, sizeof b, &b);
    EXPECT_EQ(b.bmWidth, a.bmWidth);
    EXPECT_EQ(b.bmHeight, a.bmHeight);
    EXPECT_EQ(b.bmPlanes, a.bmPlanes);
    EXPECT_EQ(b.bmBitsPixel, a.bmBitsPixel);
    EXPECT_EQ(Bits(copy), Bits(src));
    EXPECT_EQ(RasterOpForBitmap(a), c.bits == 1 ? DWORD(SRCAND) : DWORD(SRCCOPY));
    DeleteObject(copy);
    DeleteObject(src);
  }
  EXPECT_EQ(CopyBitmap(nullptr), nullptr);
}

TEST(GdiCopies, PalettesHave256Entries) {
  PALETTEENTRY three[3] = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}};
  HPALETTE src = CreatePalette(three, 3);
  HPALETTE copy = CopyPalette(src);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(GetPaletteEntries(copy, 0, 0, nullptr), 256u);
  PALETTEENTRY got[256];
  GetPaletteEntries(copy, 0, 256, got);
  EXPECT_EQ(std::memcmp(got, three, sizeof three), 0);
  EXPECT_EQ(got[3].peRed | got[255].peBlue, 0);
  DeleteObject(copy);
  DeleteObject(src);
  EXPECT_EQ(CopyPalette(nullptr), nullptr);
}

TEST(GdiCopies, ColourTablesOfHeaders) {
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biBitCount = 4;
  EXPECT_EQ(DibColorTableSize(&info), 64u);
  info.biClrUsed = 5;
  EXPECT_EQ(DibColorTableSize(&info), 20u);
  BITMAPCOREHEADER core{};
  core.bcSize = sizeof core;
  core.bcBitCount = 8;
  EXPECT_EQ(DibColorTableSize(reinterpret_cast<const BITMAPINFOHEADER*>(&core)), 768u);
}
