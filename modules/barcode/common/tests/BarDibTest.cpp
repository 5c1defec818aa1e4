// A small bitmap: its filled boxes, and its BMP image read back by ImageMagick.
#include <gtest/gtest.h>

#include "modules/barcode/common/BarDib.h"
#include <sstream>

#include "testsupport/TempFolder.h"

using namespace ovnbar;

TEST(Dib, BmpFileReadsBackInImageMagick) {
  MonoBitmap b(13, 5);  // odd width: rows are padded
  b.SetBlack(0, 0);
  b.SetBlack(12, 4);
  const std::vector<std::uint8_t> dib = MakeDib24(b);
  ASSERT_EQ(dib.size(), 40u + 40u * 5u);  // 13 * 3 = 39 bytes, padded to 40
  EXPECT_EQ(dib[0], 40);
  const std::vector<std::uint8_t> bmp = MakeBmpFile(dib);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[2] | bmp[3] << 8, int(bmp.size()));
  testsupport::TempFolder tmp;
  const auto file = tmp.Write("t.bmp", std::string(bmp.begin(), bmp.end()));
  int status = -1;
  const std::string out = testsupport::RunCommand(
      "convert " + testsupport::ShellQuote(file.string()) + " -depth 8 gray:- | od -An -tu1 -v", &status);
  ASSERT_EQ(status, 0);
  std::vector<int> px;
  std::istringstream in(out);
  for (int v; in >> v;) px.push_back(v);
  ASSERT_EQ(px.size(), 65u);
  EXPECT_EQ(px[0], 0);  // top-left
  EXPECT_EQ(px[1], 255);
  EXPECT_EQ(px[4 * 13 + 12], 0);  // bottom-right
  EXPECT_EQ(testsupport::RunCommand("identify -format %wx%h " + testsupport::ShellQuote(file.string())), "13x5");
}

TEST(Dib, AFilledBoxBlackensItsPixelsAloneWithinTheBitmap) {
  // boxes across byte edges, inside one byte, on the padding and past the edges
  const struct {
    int left, top, right, bottom;
  } boxes[] = {{0, 0, 1, 1},   {3, 1, 5, 2},  {7, 0, 9, 3},     {0, 0, 8, 1},   {8, 2, 16, 4},  {5, 1, 30, 3},
               {-4, -2, 3, 2}, {20, 3, 40, 9}, {6, 0, 6, 5},   {9, 4, 2, 1},   {0, 0, 29, 5}, {15, 0, 17, 5}};
  for (const auto& b : boxes) {
    MonoBitmap filled(29, 5), one(29, 5);
    filled.FillBlack(b.left, b.top, b.right, b.bottom);
    for (int y = b.top; y < b.bottom; ++y)
      for (int x = b.left; x < b.right; ++x) one.SetBlack(x, y);
    EXPECT_EQ(filled.Bits(), one.Bits()) << b.left << "," << b.top << " " << b.right << "," << b.bottom;
  }
}
