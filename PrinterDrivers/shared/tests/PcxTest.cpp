// PCX rows and files of the shared writer, checked against the worked vectors and read back
// by two decoders no one here wrote: netpbm's pcxtoppm and Python's Pillow.
#include <gtest/gtest.h>

#include <sstream>

#include "PrinterDrivers/shared/Pcx.h"
#include "testsupport/TempFolder.h"

namespace {

std::string Encode(const std::string& row) {
  std::string out(row.size() * 2 + 2, '\0');
  const int n = PcxRleEncodeRow(reinterpret_cast<const std::uint8_t*>(row.data()),
                                reinterpret_cast<std::uint8_t*>(out.data()), int(row.size()));
  out.resize(std::size_t(n));
  return out;
}

TEST(PcxRleEncodeRow, WorkedVectors) {
  struct Case {
    std::string row, encoded;
  } cases[] = {
      {std::string(100, '\0'), std::string("\xFF\x00\xE5\x00", 4)},  // 63 + 37
      {"\xC5", "\xC1\xC5"},                                           // a single high byte is a pair
      {"AB", "AB"},
      {std::string(63, 'x'), "\xFFx"},
      {std::string(64, 'x'), "\xFFx" "x"},  // the rest of one stands alone
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row.size());
    EXPECT_EQ(Encode(c.row), c.encoded);
  }
}

TEST(PcxRleEncodeRow, AlwaysPairsWritesEverySingleByteAsARun) {
  const std::string row = "AB";
  std::uint8_t out[8];
  const int n = EncodeRowRuns(reinterpret_cast<const std::uint8_t*>(row.data()), out, 2, PcxRuns::Always);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), std::size_t(n)), "\xC1" "A\xC1" "B");
}

TEST(CompressRowsRle, SumsTheRowsAndMasksEachLastByte) {
  // three rows of 3 bytes, stride 4: the fourth byte of each row is not the row's
  std::uint8_t rows[12] = {0, 0, 0, 0x11, 0x41, 0x42, 0x40, 0x22, 0xC5, 0xC5, 0xC5, 0x33};
  std::uint8_t scratch[8];
  const int total = CompressRowsRle(rows, scratch, 3, 0x07, 3, 4);
  // 00 00 07 -> C2 00 07; 41 42 47 -> 3 bytes; C5 C5 C7 -> C2 C5 C1 C7
  EXPECT_EQ(total, 3 + 3 + 4);
  EXPECT_EQ(rows[2], 0x07);
  EXPECT_EQ(rows[6], 0x47);
  EXPECT_EQ(rows[10], 0xC7);
  EXPECT_EQ(rows[3], 0x11);
  EXPECT_EQ(rows[7], 0x22);
}

TEST(InitPcxHeader, FillsTheFieldsOfTheStandardHeader) {
  std::uint8_t h[kPcxHeaderBytes] = {};
  EXPECT_EQ(InitPcxHeader(h, 13, 100, 20), 1);
  const std::uint8_t start[] = {0x0A, 5, 1, 1, 0, 0, 0, 0, 99, 0, 19, 0};
  EXPECT_EQ(0, std::memcmp(h, start, sizeof start));
  EXPECT_EQ(h[19] & h[20] & h[21], 0xFF);
  EXPECT_EQ(h[16] | h[17] | h[18] | h[22] | h[23], 0);
  EXPECT_EQ(h[65], 1);
  EXPECT_EQ(h[66], 13);
  EXPECT_EQ(h[68], 1);
}

// A picture with something in every corner and on the padding edge.
MonoBitmap TestPicture(int width, int height) {
  MonoBitmap b = WhiteBitmap(width, height, 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) SetBlackPixel(b, x, y, (x * 7 + y * 3) % 11 < 4 || x == width - 1 || y == 0);
  return b;
}

// Black pixels as 1, row by row; `width` columns of each decoded row.
using Pixels = std::vector<std::string>;

Pixels SourcePixels(const MonoBitmap& b) {
  Pixels p;
  for (int y = 0; y < b.rows; ++y) {
    std::string row;
    for (int x = 0; x < b.width; ++x) row += IsBlackPixel(b, x, y) ? '1' : '0';
    p.push_back(row);
  }
  return p;
}

// pcxtoppm's P6 output; the first `width` columns of each row.
Pixels DecodeWithNetpbm(const std::filesystem::path& pcx, int width, int* decodedWidth) {
  int status = -1;
  const std::string ppm = testsupport::RunCommand("pcxtoppm " + testsupport::ShellQuote(pcx.string()), &status);
  if (status != 0) return {};
  std::istringstream in(ppm);
  std::string magic;
  int w = 0, h = 0, max = 0;
  in >> magic >> w >> h >> max;
  in.get();
  *decodedWidth = w;
  Pixels p;
  for (int y = 0; y < h; ++y) {
    std::string row;
    for (int x = 0; x < w; ++x) {
      char rgb[3];
      in.read(rgb, 3);
      if (x < width) row += static_cast<unsigned char>(rgb[0]) < 128 ? '1' : '0';
    }
    p.push_back(row);
  }
  return p;
}

Pixels DecodeWithPillow(const std::filesystem::path& pcx, int width, int* decodedWidth) {
  const std::string script =
      "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1]).convert('L')\nprint(im.size[0])\n"
      "for y in range(im.size[1]):\n  print(''.join('1' if im.getpixel((x, y)) < 128 else '0' for x in "
      "range(im.size[0])))\n";
  int status = -1;
  const std::string out = testsupport::RunCommand(
      "/usr/bin/python3 -c " + testsupport::ShellQuote(script) + " " + testsupport::ShellQuote(pcx.string()), &status);
  if (status != 0) return {};
  std::istringstream in(out);
  in >> *decodedWidth;
  Pixels p;
  std::string row;
  while (in >> row) p.push_back(row.substr(0, std::size_t(width)));
  return p;
}

struct VariantCase {
  const char* name;
  PcxVariant variant;
};

class PcxVariants : public ::testing::TestWithParam<VariantCase> {};

TEST_P(PcxVariants, DecodesToTheSourcePixelsInNetpbmAndPillow) {
  const PcxVariant& v = GetParam().variant;
  const MonoBitmap picture = TestPicture(100, 20);
  const std::string file = PcxFileOf(picture, v);
  ASSERT_GT(file.size(), std::size_t(kPcxHeaderBytes));
  testsupport::TempFolder folder;
  const auto path = folder.Write("picture.pcx", file);
  const Pixels expected = SourcePixels(picture);
  // Xmax = width makes the decoders show one column more: the padding, not the picture
  const int width = v.xmaxIsWidth ? 101 : 100;
  int decoded = 0;
  EXPECT_EQ(DecodeWithNetpbm(path, 100, &decoded), expected);
  EXPECT_EQ(decoded, width);
  // Pillow knows the versions 0, 2, 3 and 5 only; version 1 is what one printer family reads
  if (v.version == 1) return;
  EXPECT_EQ(DecodeWithPillow(path, 100, &decoded), expected);
  EXPECT_EQ(decoded, width);
}

INSTANTIATE_TEST_SUITE_P(
    Shared, PcxVariants,
    ::testing::Values(VariantCase{"standard", {}}, VariantCase{"version2_xmax_w", {.version = 2, .xmaxIsWidth = true}},
                      VariantCase{"version1", {.version = 1}},
                      VariantCase{"white_tail_xmax_w", {.xmaxIsWidth = true, .whitePaletteTail = true}},
                      VariantCase{"even_lines_runs", {.evenBytesPerLine = true, .runs = PcxRuns::Always}},
                      VariantCase{"padding_cleared", {.paddingBitsSet = false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PcxFileOf, EvenBytesPerLineEndsEachOddRowWithAWhiteByte) {
  const MonoBitmap picture = TestPicture(100, 2);  // 13 bytes a row
  const std::string file = PcxFileOf(picture, {.evenBytesPerLine = true, .runs = PcxRuns::Always});
  EXPECT_EQ(static_cast<unsigned char>(file[66]), 14);
  EXPECT_EQ(PcxRowBytes(picture, 0, {.evenBytesPerLine = true}).back(), '\xFF');
}

TEST(PcxFileOf, PaddingBitsAreSetOrClearedAsAsked) {
  const MonoBitmap picture = WhiteBitmap(10, 1);
  EXPECT_EQ(static_cast<unsigned char>(PcxRowBytes(picture, 0, {}).back()), 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(PcxRowBytes(picture, 0, {.paddingBitsSet = false}).back()), 0xC0);
}

TEST(PcxFileOf, RefusesSizesTheHeaderCannotHold) {
  EXPECT_TRUE(PcxFileOf(MonoBitmap{}).empty());
  MonoBitmap tooWide;
  tooWide.width = 70000;
  tooWide.rows = 1;
  tooWide.rowBytes = UsedRowBytes(tooWide);
  tooWide.bits.assign(std::size_t(tooWide.rowBytes), 0xFF);
  EXPECT_TRUE(PcxFileOf(tooWide).empty());
}

TEST(StuffEscapes, DoublesEveryEscapeByte) {
  EXPECT_EQ(StuffEscapes(std::string("A\x1B" "B\x1B\x1B", 5)), std::string("A\x1B\x1B" "B\x1B\x1B\x1B\x1B", 8));
}

}  // namespace
