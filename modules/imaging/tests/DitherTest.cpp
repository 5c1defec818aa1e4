// The dither module through its file and entry-point names, on solid pictures.
#include <gtest/gtest.h>

#include "platform/gdi/Gdi.h"
#include "platform/module/Module.h"
#include "testsupport/TestPaths.h"

namespace {

using DitherFn = HBITMAP (*)(HBITMAP);

struct DitherModule : testing::Test {
  void SetUp() override {
    std::string why;
    bound = plat::OpenWithSymbols(testsupport::BinDir() + "/dither.so",
                                  {"BitmapDither4x4", "BitmapDither6x6", "BitmapDither8x8", "BitmapDither10x10"}, &why);
    ASSERT_TRUE(bound) << why;
  }
  DitherFn Fn(int i) const { return reinterpret_cast<DitherFn>(bound->symbols[std::size_t(i)]); }
  std::unique_ptr<plat::BoundModule> bound;
};

HBITMAP Solid(int w, int h, COLORREF c) {
  HDC screen = GetDC(nullptr);
  HBITMAP b = CreateCompatibleBitmap(screen, w, h);
  HDC mem = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(mem, b);
  HBRUSH br = CreateSolidBrush(c);
  RECT r{0, 0, w, h};
  FillRect(mem, &r, br);
  SelectObject(mem, old);
  DeleteObject(br);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return b;
}

// White pixels of a monochrome bitmap.
long Whites(HBITMAP b) {
  BITMAP bm;
  GetObject(b, sizeof bm, &bm);
  std::vector<std::uint8_t> bits(std::size_t(bm.bmWidthBytes) * bm.bmHeight);
  GetBitmapBits(b, LONG(bits.size()), bits.data());
  long n = 0;
  for (int y = 0; y < bm.bmHeight; ++y)
    for (int x = 0; x < bm.bmWidth; ++x) n += (bits[std::size_t(y) * bm.bmWidthBytes + x / 8] >> (7 - x % 8)) & 1;
  return n;
}

TEST_F(DitherModule, SolidGreysGiveTheMatrixCounts) {
  // 120 x 120 holds whole tiles of every matrix; counts are white pixels per tile.
  struct Case {
    int matrix;  // 0: 4x4, 1: 6x6, 2: 8x8, 3: 10x10
    COLORREF colour;
    int whitePerTile;
  } cases[] = {
      {0, RGB(130, 130, 130), 8},   // luminance 128
      {0, RGB(128, 128, 128), 6},   // luminance 127
      {1, RGB(130, 130, 130), 18},  // counted from the 6x6 matrix
      {2, RGB(130, 130, 130), 32},
      {3, RGB(130, 130, 130), 50},
      {0, RGB(255, 0, 0), 4},  // luminance 76: 31 and 63 twice
      {0, RGB(0, 0, 255), 0},  // luminance 29: every threshold is above it
      // Black stays black and white stays white with every matrix (white would otherwise
      // keep black specks where a matrix holds 255).
      {0, RGB(0, 0, 0), 0},
      {1, RGB(0, 0, 0), 0},
      {2, RGB(0, 0, 0), 0},
      {3, RGB(0, 0, 0), 0},
      {0, RGB(255, 255, 255), 16},
      {1, RGB(255, 255, 255), 36},
      {2, RGB(255, 255, 255), 64},
      {3, RGB(255, 255, 255), 100},
  };
  const int sizes[] = {4, 6, 8, 10};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "matrix " << sizes[c.matrix] << " colour " << std::hex << c.colour);
    HBITMAP src = Solid(120, 120, c.colour);
    HBITMAP out = Fn(c.matrix)(src);
    ASSERT_NE(out, nullptr);
    BITMAP bm;
    GetObject(out, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(bm.bmWidth, 120);
    int n = sizes[c.matrix];
    EXPECT_EQ(Whites(out), long(c.whitePerTile) * (120 / n) * (120 / n));
    DeleteObject(out);
    DeleteObject(src);
  }
}

TEST_F(DitherModule, PatternIsAnchoredAtTheBottomLeft) {
  // 4x4, luminance 128: the bottom-left pixel meets 31 (white), the one above it 191 (black).
  HBITMAP src = Solid(4, 6, RGB(130, 130, 130));
  HBITMAP out = Fn(0)(src);
  ASSERT_NE(out, nullptr);
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, out);
  EXPECT_EQ(GetPixel(mem, 0, 5), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(mem, 0, 4), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(mem, 1, 5), RGB(0, 0, 0));  // line 1, position 0: 223
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(out);
  DeleteObject(src);
}

TEST_F(DitherModule, NullAndOrdinals) {
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Fn(i)(nullptr), nullptr);
  auto byOrdinal = plat::OpenWithOrdinals(testsupport::BinDir() + "/dither.so", {1, 2, 3, 4});
  ASSERT_TRUE(byOrdinal);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(byOrdinal->symbols[std::size_t(i)], bound->symbols[std::size_t(i)]);
}

}  // namespace
