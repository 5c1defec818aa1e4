#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "PrinterDrivers/framework/DriverBitmap.h"

namespace {

// A bottom-up 24-bit image of one colour (blue, green, red), rows padded to 4 bytes.
struct Image {
  Image(int w, int h, std::uint8_t b, std::uint8_t g, std::uint8_t r) : stride((w * 3 + 3) / 4 * 4), bytes(stride * h) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Set(x, y, b, g, r);
    view = {w, h, stride, bytes.data()};
  }
  void Set(int x, int storedRow, std::uint8_t b, std::uint8_t g, std::uint8_t r) {
    std::uint8_t* p = &bytes[storedRow * stride + 3 * x];
    p[0] = b, p[1] = g, p[2] = r;
  }
  std::size_t stride;
  std::vector<std::uint8_t> bytes;
  RgbImage view;
};

TEST(DriverBitmap, GreyLevelCurves) {
  struct {
    int in, grey, a, c;
  } cases[] = {{0, 0, 0, 0}, {64, 64, 70, 100}, {250, 150, 150, 150}, {255, 255, 255, 255}, {157, 107, 110, 125}};
  for (auto c : cases) {
    EXPECT_EQ(MapGreyLevelCurve(c.in), c.grey) << c.in;
    EXPECT_EQ(MapGreyLevelCurveA(c.in), c.a) << c.in;
    EXPECT_EQ(MapGreyLevelCurveC(c.in), c.c) << c.in;
  }
}

TEST(DriverBitmap, DarknessIsTruncatedLuma) {
  const std::uint8_t white[] = {255, 255, 255}, black[] = {0, 0, 0}, red[] = {0, 0, 255}, green[] = {0, 255, 0};
  EXPECT_EQ(PixelDarkness(white), 0);
  EXPECT_EQ(PixelDarkness(black), 255);
  EXPECT_EQ(PixelDarkness(red), 255 - 76);     // 0.299 x 255 = 76.2
  EXPECT_EQ(PixelDarkness(green), 255 - 149);  // 0.587 x 255 = 149.7
}

TEST(DriverBitmap, WhiteAndBlackDither) {
  for (auto convert : {&DitherRgbToMonochrome, &OrderedDitherRgbToMonochrome}) {
    Image white(13, 3, 255, 255, 255), black(13, 3, 0, 0, 0);
    std::vector<std::uint8_t> out(4 * 3, 0x55);
    ASSERT_EQ(convert(white.view, 4, out.data()), 1);
    for (auto b : out) EXPECT_EQ(b, 0xFF);
    ASSERT_EQ(convert(black.view, 4, out.data()), 1);
    for (int r = 0; r < 3; ++r) {
      EXPECT_EQ(out[r * 4], 0x00);
      EXPECT_EQ(out[r * 4 + 1], 0x07);  // 13 pixels: the last three bits are padding
      EXPECT_EQ(out[r * 4 + 2], 0xFF);
      EXPECT_EQ(out[r * 4 + 3], 0xFF);
    }
  }
}

TEST(DriverBitmap, RowsComeOutTopDown) {
  Image img(8, 2, 255, 255, 255);
  for (int x = 0; x < 8; ++x) img.Set(x, 1, 0, 0, 0);  // the last stored row is the top
  std::uint8_t out[2];
  ASSERT_EQ(DitherRgbToMonochrome(img.view, 1, out), 1);
  EXPECT_EQ(out[0], 0x00);
  EXPECT_EQ(out[1], 0xFF);
}

TEST(DriverBitmap, FloydSteinbergSpreadsTheError) {
  // a mid grey: darkness 128 -> curve 93; half-tone between the two extremes
  Image grey(16, 16, 127, 127, 127);
  std::vector<std::uint8_t> out(2 * 16);
  ASSERT_EQ(DitherRgbToMonochrome(grey.view, 2, out.data()), 1);
  int black = 0;
  for (auto b : out)
    for (int i = 0; i < 8; ++i) black += !(b >> i & 1);
  EXPECT_GT(black, 256 * 93 / 255 - 20);
  EXPECT_LT(black, 256 * 93 / 255 + 20);
  // the first pixel has no error yet: 93 < 255 is white; 93 x 2 + 93 x 7/16 ... until one passes 255
  EXPECT_EQ(out[0] >> 7, 1);
}

TEST(DriverBitmap, OrderedDitherMatrix) {
  const int first[] = {0, 192, 48, 240, 12, 204, 60, 252};
  const int second[] = {128, 64, 176, 112};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(OrderedDitherThreshold(x, 0), first[x]) << x;
  for (int x = 0; x < 4; ++x) EXPECT_EQ(OrderedDitherThreshold(x, 1), second[x]) << x;
  std::vector<bool> seen(256);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) seen[OrderedDitherThreshold(x, y)] = true;
  int distinct = 0;
  for (bool s : seen) distinct += s;
  EXPECT_EQ(distinct, 256);  // every level once
}

struct PlaneCase {
  const char* name;
  std::uint8_t b, g, r;
  std::uint8_t black, cyan, magenta, yellow;  // first byte of each plane (8 pixels)
};

TEST(DriverBitmap, PlaneSeparation) {
  const PlaneCase cases[] = {
      {"red", 0, 0, 255, 0xFF, 0xFF, 0x00, 0x00},  {"green", 0, 255, 0, 0xFF, 0x00, 0xFF, 0x00},
      {"blue", 255, 0, 0, 0xFF, 0x00, 0x00, 0xFF}, {"white", 255, 255, 255, 0xFF, 0xFF, 0xFF, 0xFF},
      {"black", 0, 0, 0, 0x00, 0xFF, 0xFF, 0xFF},  {"yellow", 0, 255, 255, 0xFF, 0xFF, 0xFF, 0x00},
  };
  for (auto separate : {&SeparatePlanesDiffused, &SeparatePlanesByThreshold}) {
    for (const auto& c : cases) {
      Image img(8, 2, c.b, c.g, c.r);
      std::uint8_t k[4], cy[4], m[4], y[4];
      ASSERT_EQ(separate(img.view, 2, ColourPlanes{k, cy, m, y}), 1);
      for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(k[2 * r], c.black) << c.name;
        EXPECT_EQ(cy[2 * r], c.cyan) << c.name;
        EXPECT_EQ(m[2 * r], c.magenta) << c.name;
        EXPECT_EQ(y[2 * r], c.yellow) << c.name;
        for (auto* plane : {k, cy, m, y}) EXPECT_EQ(plane[2 * r + 1], 0xFF) << c.name;  // padding set
      }
    }
  }
}

TEST(DriverBitmap, RefusesSizesThatDoNotHold) {
  Image img(20, 2, 0, 0, 0);
  std::uint8_t out[8];
  EXPECT_EQ(DitherRgbToMonochrome(img.view, 2, out), 0);  // 20 pixels need 3 bytes a row
  RgbImage bad = img.view;
  bad.stride = 10;
  EXPECT_EQ(OrderedDitherRgbToMonochrome(bad, 3, out), 0);
}

TEST(DriverBitmap, DibHeaders) {
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = 9;
  info.biHeight = 4;
  info.biBitCount = 1;
  EXPECT_EQ(DIBNumColors(&info), 2);
  EXPECT_EQ(DIBPaletteSize(&info), 8);
  info.biClrUsed = 5;
  info.biBitCount = 8;
  EXPECT_EQ(DIBNumColors(&info), 5);
  info.biClrUsed = 0;
  info.biBitCount = 24;
  EXPECT_EQ(DIBPaletteSize(&info), 0);
  EXPECT_EQ(DIBWidth(&info), 9);
  EXPECT_EQ(DIBHeight(&info), 4);
  EXPECT_EQ(DIBPixels(&info), reinterpret_cast<const std::uint8_t*>(&info) + 40);

  BITMAPCOREHEADER core{sizeof(BITMAPCOREHEADER), 7, 3, 1, 4};
  EXPECT_EQ(DIBNumColors(&core), 16);
  EXPECT_EQ(DIBPaletteSize(&core), 48);
  EXPECT_EQ(DIBWidth(&core), 7);
  EXPECT_EQ(DIBPixels(&core), reinterpret_cast<const std::uint8_t*>(&core) + 12 + 48);

  const char bytes[] = "packed dib bytes";
  plat::HGLOBAL h = plat::GlobalFromBytes(bytes, sizeof bytes);
  plat::HGLOBAL copy = CopyDibHandle(h);
  ASSERT_TRUE(copy);
  EXPECT_NE(copy, h);
  EXPECT_EQ(plat::GlobalSize(copy), sizeof bytes);
  EXPECT_EQ(std::memcmp(plat::GlobalLock(copy), bytes, sizeof bytes), 0);
  plat::GlobalUnlock(copy);
  plat::GlobalFree(copy);
  plat::GlobalFree(h);
}

}  // namespace
