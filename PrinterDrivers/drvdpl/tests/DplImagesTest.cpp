// Pictures as the DPL driver sends them: hex image records checked against the record form,
// PCX cut from a captured job stream and read back by Pillow, an outside PCX reader.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "PrinterDrivers/drvdpl/DplImages.h"
#include "PrinterDrivers/drvdpl/tests/DplDriverFixture.h"
#include "platform/gdi/Gdi.h"

namespace {

// A picture of `width` x `rows`, rows padded to 16 bits as a bitmap's are, 1 white.
DplPicture DplTestPicture(int width, int rows, const std::function<bool(int, int)>& black) {
  DplPicture p;
  p.width = width;
  p.rows = rows;
  p.rowBytes = (width + 15) / 16 * 2;
  p.bits.assign(std::size_t(p.rowBytes) * rows, 0xFF);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < width; ++x)
      if (black(x, y)) p.bits[std::size_t(y * p.rowBytes + x / 8)] &= std::uint8_t(~(0x80 >> (x % 8)));
  return p;
}

bool DplBlackAt(const DplPicture& p, int x, int y) {
  return !((p.bits[std::size_t(y * p.rowBytes + x / 8)] >> (7 - x % 8)) & 1);
}

TEST(DplImages, ThreeHundredEqualRowsAsTwoRuns) {
  const DplPicture p = DplTestPicture(16, 300, [](int x, int) { return x < 4; });
  EXPECT_EQ(DplHexImageRecords(p), "8002F000\r\n0000FFFD\r\n8002F000\r\n0000FF2D\r\nFFFF\r\n\r\n");
}

TEST(DplImages, HexRowsKeepOnlyThePictureBits) {
  // nine pixels, all black: the second byte keeps its first bit only
  const DplPicture p = DplTestPicture(9, 2, [](int x, int y) { return y == 0 || x == 8; });
  EXPECT_EQ(DplHexImageRecords(p), "80020080\r\n8002FF80\r\nFFFF\r\n\r\n");
  // a row the two-digit count cannot carry is refused, not cut
  EXPECT_EQ(DplHexImageRecords(DplTestPicture(8 * 256, 1, [](int, int) { return false; })), "");
}

// The PCX in a captured DPL job, read back by Pillow.
class DplPcxReadBack : public DplDriverTest {
 protected:
  std::string Captured(HBITMAP bitmap) {
    Params(u"A-4212");
    EXPECT_EQ(Start(), 1);
    Label([&] { EXPECT_EQ(label.printer.IO_pBitBlt(0, 0, bitmap), 1); });
    EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    const std::string s = Stream();
    // the file follows the image command's CR; the label format begins after it
    const std::string head = "\x02ICPLOGO001\r";
    const std::size_t start = s.find(head);
    const std::size_t end = s.find("\x02L\r\n", start);
    if (start == std::string::npos || end == std::string::npos) return {};
    return s.substr(start + head.size(), end - start - head.size());
  }
  // Pillow's size and pixels, "1" for black, a row a line.
  std::string PillowRows(const std::string& pcx) {
    const auto file = folder.path() / "image.pcx";
    std::ofstream(file, std::ios::binary) << pcx;
    const char* script =
        "import sys\n"
        "from PIL import Image\n"
        "im = Image.open(sys.argv[1])\n"
        "assert im.format == 'PCX', im.format\n"
        "im = im.convert('1')\n"
        "print(im.size[0], im.size[1])\n"
        "for y in range(im.size[1]):\n"
        "    print(''.join('0' if im.getpixel((x, y)) else '1' for x in range(im.size[0])))\n";
    int status = 0;
    const std::string out = testsupport::RunCommand(
        "/usr/bin/python3 -c " + testsupport::ShellQuote(script) + " " + testsupport::ShellQuote(file.string()),
        &status);
    EXPECT_EQ(status, 0) << out;
    return out;
  }
};

TEST_F(DplPcxReadBack, PillowReadsTheOriginalBitmap) {
  std::mt19937 random(20261218);
  struct Case {
    int width, rows;
    std::function<bool(int, int)> black;
  } cases[] = {
      {1, 3, [](int, int y) { return y == 1; }},
      {8, 4, [](int x, int y) { return (x + y) % 2 == 0; }},
      {9, 5, [](int x, int) { return x == 8; }},
      {301, 7, [&](int, int) { return random() % 3 == 0; }},
      // runs longer than 63 bytes: whole black and white rows of 600 pixels
      {600, 4, [](int, int y) { return y % 2 == 0; }},
      // bytes of 192 and above alone (a run marker's range)
      {16, 2, [](int x, int) { return x == 2 || x == 3 || x == 9; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    const DplPicture p = DplTestPicture(c.width, c.rows, c.black);
    HBITMAP bitmap = CreateBitmap(c.width, c.rows, 1, 1, p.bits.data());
    const std::string pcx = Captured(bitmap);
    DeleteObject(bitmap);
    ASSERT_GT(pcx.size(), 128u);
    std::string expected = std::to_string(c.width) + " " + std::to_string(c.rows) + "\n";
    for (int y = 0; y < c.rows; ++y) {
      for (int x = 0; x < c.width; ++x) expected += DplBlackAt(p, x, y) ? '1' : '0';
      expected += '\n';
    }
    EXPECT_EQ(PillowRows(pcx), expected);
  }
}

}  // namespace
