// The BMP image of a small bitmap, read back by ImageMagick.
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
