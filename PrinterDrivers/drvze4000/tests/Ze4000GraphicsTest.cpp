// Pictures as the printer loads them: the {GI payload read by netpbm's pcxtoppm and by the
// printer model, and a memory format of many pictures sent whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "PrinterDrivers/drvze4000/tests/Ze4000DriverFixture.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/ChildProcess.h"

namespace {

using InkRows = std::vector<std::vector<bool>>;

// A one-bit bitmap (rows of whole 16-bit words, a set bit white) with the ink given.
HBITMAP Picture(const InkRows& ink) {
  const int rows = int(ink.size()), width = int(ink[0].size());
  const int rowBytes = (width + 15) / 16 * 2;
  std::vector<std::uint8_t> bits(std::size_t(rowBytes) * std::size_t(rows), 0xFF);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < width; ++x)
      if (ink[std::size_t(y)][std::size_t(x)]) bits[std::size_t(y * rowBytes + x / 8)] &= std::uint8_t(~(0x80 >> (x % 8)));
  return CreateBitmap(width, rows, 1, 1, bits.data());
}

InkRows Pattern(int width, int rows) {
  InkRows ink(static_cast<std::size_t>(rows), std::vector<bool>(static_cast<std::size_t>(width)));
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < width; ++x) ink[std::size_t(y)][std::size_t(x)] = (x + 2 * y) % 3 == 0 || x == width - 1;
  return ink;
}

// The image pcxtoppm makes of the file: width, height and ink (any dark pixel).
bool ReadWithPcxToPpm(const std::string& file, int* width, int* height, InkRows* ink) {
  testsupport::ChildProcess p({"pcxtoppm", file});
  if (!p.Started()) return false;
  std::string ppm;
  for (std::string more = p.ReadSome(std::chrono::seconds(30)); !more.empty(); more = p.ReadSome(std::chrono::seconds(30)))
    ppm += more;
  if (p.Wait() != 0 || ppm.rfind("P6", 0) != 0) return false;
  std::size_t at = 2;
  auto number = [&] {
    while (at < ppm.size() && std::isspace(static_cast<unsigned char>(ppm[at]))) ++at;
    int v = 0;
    while (at < ppm.size() && std::isdigit(static_cast<unsigned char>(ppm[at]))) v = v * 10 + (ppm[at++] - '0');
    return v;
  };
  *width = number();
  *height = number();
  number();
  ++at;
  // a picture whose rows hold no bits beyond the header's width is written a column
  // narrower than the header of the output says: the pixels written count
  const std::size_t bytes = ppm.size() - at;
  if (*height <= 0 || bytes % (std::size_t(*height) * 3) != 0) return false;
  *width = int(bytes / (std::size_t(*height) * 3));
  ink->assign(std::size_t(*height), std::vector<bool>(std::size_t(*width)));
  for (int y = 0; y < *height; ++y)
    for (int x = 0; x < *width; ++x)
      (*ink)[std::size_t(y)][std::size_t(x)] = static_cast<unsigned char>(ppm[at + std::size_t(y * *width + x) * 3]) < 128;
  return true;
}

TEST_F(Ze4000DriverTest, PictureDownloadReadByPcxToPpm) {
  struct Case {
    int width, rows;
  } cases[] = {{100, 20}, {96, 16}, {13, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    Params(u"55sst(I)");
    LabelSize(500, 300);
    const InkRows source = Pattern(c.width, c.rows);
    HBITMAP bitmap = Picture(source);
    ASSERT_EQ(Job([&] { EXPECT_EQ(label.printer.IO_pBitBlt(Dots(100), Dots(50), bitmap), 1); }), 1);
    DeleteObject(bitmap);
    const std::string s = Stream();
    const std::string lead = "{GD,BM001}\r{GI,BM001,";
    const std::size_t at = s.find(lead);
    ASSERT_NE(at, std::string::npos) << s.substr(0, 80);
    const int size = std::stoi(s.substr(at + lead.size(), 6));
    EXPECT_EQ(s[at + lead.size() + 6], ',');
    const std::string pcx = s.substr(at + lead.size() + 7, std::size_t(size));
    EXPECT_EQ(s.substr(at + lead.size() + 7 + std::size_t(size), 2), "}\r");
    // the header: version 5, Xmax the width itself, Ymax the last row, the bytes of a row
    EXPECT_EQ(pcx[1], 5);
    EXPECT_EQ(static_cast<unsigned char>(pcx[8]) | (static_cast<unsigned char>(pcx[9]) << 8), c.width);
    EXPECT_EQ(static_cast<unsigned char>(pcx[10]), c.rows - 1);
    EXPECT_EQ(static_cast<unsigned char>(pcx[66]), (c.width + 7) / 8);
    EXPECT_NE(s.find("G,0100,0050,1,BM001\r"), std::string::npos);
    const std::string file = (folder.path() / "picture.pcx").string();
    std::ofstream(file, std::ios::binary) << pcx;
    int width = 0, height = 0;
    InkRows read;
    ASSERT_TRUE(ReadWithPcxToPpm(file, &width, &height, &read));
    // pcxtoppm reads Xmax as the last column: one white column more, where the row's
    // bytes hold one (a width of whole bytes keeps every bit and no more)
    const int columns = std::min(c.width + 1, (c.width + 7) / 8 * 8);
    ASSERT_EQ(width, columns);
    ASSERT_EQ(height, c.rows);
    for (int y = 0; y < c.rows; ++y) {
      std::vector<bool> row(read[std::size_t(y)].begin(), read[std::size_t(y)].begin() + c.width);
      EXPECT_EQ(row, source[std::size_t(y)]) << y;
      if (columns > c.width) {
        EXPECT_FALSE(read[std::size_t(y)][std::size_t(c.width)]) << y;
      }
    }
    const testsupport::Ze4000PrinterModel m = Printer();
    EXPECT_EQ(Refusals(m), "");
    ASSERT_EQ(m.graphics.count("BM001"), 1u);
    EXPECT_EQ(m.graphics.at("BM001").ink, source);
  }
}

TEST_F(Ze4000DriverTest, PictureEndsInsideTheLabel) {
  Params(u"55sst(I)");
  LabelSize(500, 300);  // 354 dots high
  const InkRows source = Pattern(40, 100);
  HBITMAP bitmap = Picture(source);
  // from row 300 on, 54 rows are left: 48 of them, whole groups of 8, are kept
  ASSERT_EQ(Job([&] { EXPECT_EQ(label.printer.IO_pBitBlt(10, 300, bitmap), 1); }), 1);
  DeleteObject(bitmap);
  const testsupport::Ze4000PrinterModel m = Printer();
  EXPECT_EQ(Refusals(m), "");
  ASSERT_EQ(m.graphics.count("BM001"), 1u);
  EXPECT_EQ(m.graphics.at("BM001").rows, 48);
}

TEST_F(Ze4000DriverTest, MemoryFormatOfManyPicturesIsSentWhole) {
  Params(u"53XL80U");
  LabelSize(500, 800);
  std::mt19937 random(7);
  std::vector<HBITMAP> pictures;
  constexpr int kPictures = 40;
  for (int i = 0; i < kPictures; ++i) {
    InkRows ink(900, std::vector<bool>(1200));
    for (auto& row : ink)
      for (std::size_t x = 0; x < row.size(); ++x) row[x] = (random() & 1) != 0;
    pictures.push_back(Picture(ink));
  }
  ASSERT_EQ(Job([&] {
              for (HBITMAP p : pictures) EXPECT_EQ(label.printer.IO_pBitBlt(0, 0, p), 1);
            }),
            1);
  for (HBITMAP p : pictures) DeleteObject(p);
  const std::string s = Stream();
  const std::size_t li = s.find("<LI,TEST,");
  ASSERT_NE(li, std::string::npos);
  EXPECT_GT(std::stoul(s.substr(li + 9)), 6u * 1024 * 1024);
  const testsupport::Ze4000PrinterModel m = Printer();
  EXPECT_EQ(Refusals(m), "");
  ASSERT_EQ(m.printed.size(), 1u);
  EXPECT_EQ(m.printed[0].fields.size(), std::size_t(kPictures));
  EXPECT_EQ(m.graphics.size(), std::size_t(kPictures));
}

}  // namespace
