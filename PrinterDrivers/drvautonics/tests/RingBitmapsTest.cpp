// Pictures on a RING printer: the run-length block against Python's reading of it, and
// monochrome and colour pictures as the RING printer model decodes them, pixel by pixel.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "PrinterDrivers/drvautonics/RingBitmapData.h"
#include "PrinterDrivers/drvautonics/tests/RingDriverFixture.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/TempFolder.h"
#include "testsupport/driver/TestColourBitmap.h"

namespace {

using testsupport::RingPrinterImage;
using testsupport::RingPrinterModel;

std::string Hex(const std::vector<std::uint8_t>& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (std::uint8_t b : bytes) out += {kDigits[b >> 4], kDigits[b & 15]};
  return out;
}

// Python encodes the rows by the run-length rule and reads the block's header and data
// back; it prints its own encoding and whether the block holds the rows.
std::string PythonReading(const std::vector<std::uint8_t>& rows, int width, int height,
                          const std::vector<std::uint8_t>& block) {
  const std::string script =
      "import struct,sys\n"
      "rows=bytes.fromhex(sys.argv[1]); w=int(sys.argv[2]); h=int(sys.argv[3]); blk=bytes.fromhex(sys.argv[4])\n"
      "enc=bytearray(); i=0\n"
      "while i<len(rows):\n"
      "  n=1\n"
      "  while n<127 and i+n<len(rows) and rows[i+n]==rows[i]: n+=1\n"
      "  enc+=bytes([rows[i]]) if n==1 and rows[i]<128 else bytes([128|n,rows[i]])\n"
      "  i+=n\n"
      "m,hs,z,ln,bw,bh,bpr,k,pad=struct.unpack('<4sHHIIIHH8s',blk[:32])\n"
      "dec=bytearray(); j=32\n"
      "while j<len(blk):\n"
      "  c=blk[j]\n"
      "  if c<128: dec.append(c); j+=1\n"
      "  else: dec+=bytes([blk[j+1]])*(c&127); j+=2\n"
      "ok=m==b'AIX\\0' and hs==32 and z==0 and ln==len(blk)-32 and (bw,bh)==(w,h) and bpr==(w+7)//8 "
      "and k==256 and pad==bytes(8) and bytes(dec)==rows\n"
      "print(enc.hex(), ok)\n";
  int status = -1;
  const std::string out = testsupport::RunCommand("/usr/bin/python3 -c " + testsupport::ShellQuote(script) + " " +
                                                      Hex(rows) + " " + std::to_string(width) + " " +
                                                      std::to_string(height) + " " + Hex(block),
                                                  &status);
  return status == 0 ? out.substr(0, out.find_last_not_of('\n') + 1) : "python failed";
}

TEST(RingBitmapData, RunLengthBlockAsPythonReadsIt) {
  std::mt19937 random(7);
  std::vector<std::uint8_t> mixed(5 * 40);
  for (auto& b : mixed) b = random() % 3 ? 0x00 : std::uint8_t(random());
  struct Case {
    std::vector<std::uint8_t> rows;
    int width, height;
    const char* data;  // the run-length data; null: only as Python encodes it
  } const cases[] = {
      {{0x00, 0x00, 0x00, 0x85}, 32, 1, "83008185"},
      {std::vector<std::uint8_t>(200, 0xFF), 80, 20, "ffffc9ff"},  // runs of 127 and 73 across rows
      {mixed, 37, 40, nullptr},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> block =
        RingBuildAixBlock(c.width, c.height, std::size_t(c.width + 7) / 8, c.rows.data());
    ASSERT_GT(block.size(), kRingAixHeader);
    const std::string data = Hex({block.begin() + kRingAixHeader, block.end()});
    if (c.data) {
      EXPECT_EQ(data, c.data);
    }
    EXPECT_EQ(PythonReading(c.rows, c.width, c.height, block), data + " True");
  }
  EXPECT_TRUE(RingBuildAixBlock(0, 1, 1, mixed.data()).empty());
}

TEST(RingBitmapData, InkRowsAndPlanes) {
  const std::uint8_t white[2] = {0x0F, 0x00};  // ten pixels; the padding bits black
  std::uint8_t ink[2];
  RingInkRow(white, 10, ink);
  EXPECT_EQ(ink[0], 0xF0);
  EXPECT_EQ(ink[1], 0xC0);  // two pixels kept
  EXPECT_EQ(RingPlaneRowBytes(10), 4u);
  EXPECT_EQ(RingPlaneRowBytes(33), 8u);
  const std::uint8_t blank[3] = {0xFF, 0xFF, 0xFF}, inked[3] = {0xFF, 0xFE, 0xFF};
  EXPECT_TRUE(RingPlaneIsEmpty(blank, 3));
  EXPECT_TRUE(RingPlaneIsEmpty(inked, 0));
  EXPECT_FALSE(RingPlaneIsEmpty(inked, 3));
}

// A one-bit picture from a function telling its black pixels (Windows' 0 is black), rows
// padded to 16 bits with black padding, which the driver must not print.
template <class Black>
HBITMAP MonoPicture(int width, int height, Black black) {
  const std::size_t stride = std::size_t(width + 15) / 16 * 2;
  std::vector<std::uint8_t> bits(stride * std::size_t(height), 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (!black(x, y)) bits[std::size_t(y) * stride + std::size_t(x / 8)] |= std::uint8_t(0x80 >> (x % 8));
  return CreateBitmap(width, height, 1, 1, bits.data());
}

class RingBitmapsTest : public RingDriverTest {
 protected:
  // One label with one picture at (x, y); the printer's reading of it.
  RingPrinterModel OnePicture(HBITMAP picture, int x = 40, int y = 30) {
    std::filesystem::remove(out);
    Label(600, 800);
    EXPECT_EQ(Start(1), 1);
    Passes([&] { EXPECT_EQ(label.printer.IO_pBitBlt(x, y, picture), 1); });
    EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    return Printer();
  }
};

// Every dot the printer puts, where it puts it on the label, against the picture's black
// pixels placed at (x, y).
template <class Black>
void ExpectSamePixels(const RingPrinterImage& image, int x, int y, int width, int height, Black black) {
  const int ix = testsupport::RingDots(image.x), iy = testsupport::RingDots(image.y);
  ASSERT_GE(ix, 0) << image.x;
  ASSERT_GE(iy, 0) << image.y;
  int wrong = 0;
  for (int row = 0; row < image.height; ++row)
    for (int column = 0; column < image.rowBytes * 8; ++column) {
      const int px = ix + column - x, py = iy + row - y;
      const bool want = px < width && py < height && black(px, py);
      if (image.Dot(column, row) != want && ++wrong < 5)
        ADD_FAILURE() << "dot " << px << "," << py << " printed " << image.Dot(column, row);
    }
  // rows of the picture the printer did not get are white
  for (int py = 0; py < height; ++py)
    for (int px = 0; px < width; ++px)
      if ((py < iy - y || py >= iy - y + image.height) && black(px, py) && ++wrong < 5)
        ADD_FAILURE() << "row " << py << " not sent";
  EXPECT_EQ(wrong, 0);
}

TEST_F(RingBitmapsTest, MonochromePicturesAsThePrinterDecodesThem) {
  const auto pattern = [](int x, int y) { return y >= 3 && ((x * 7 + y * 3) % 5 == 0 || x == 9 || x == 300); };
  struct Case {
    const char16_t* options;
    int width;
    const char* kind;
    const char* head;  // the command as sent
  } const cases[] = {
      {u"4012PL", 10, "BIM", "BIM(1,40d,33d,2,9)"},  // two bytes a row, the last masked to two bits
      {u"4012PL -A", 10, "BIM", "BIM(1,40d,33d,2,9)"},  // class 0: always binary
      {u"4012PM -A", 301, "BTG", "BTG(1,40d,33d,76,9)"},
      {u"4012PMH", 301, "BIF", "BIF(1, 40d, 33d, 2)"},
      {u"4012PMH NRLE", 10, "BIM", "BIM(1,40d,33d,2,9)"},
      {u"4012PM MM", 10, "BIM", "BIM(1,3.4,2.8,2,9)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.head);
    Options(c.options);
    HBITMAP picture = MonoPicture(c.width, 12, pattern);
    const RingPrinterModel p = OnePicture(picture);
    DeleteObject(picture);
    EXPECT_TRUE(p.refusals.empty()) << Refusals(p);
    ASSERT_EQ(p.printed.size(), 1u);
    ASSERT_EQ(p.printed[0].content.images.size(), 1u);
    const RingPrinterImage& image = p.printed[0].content.images.begin()->second;
    EXPECT_EQ(image.kind, c.kind);
    EXPECT_NE(std::find(p.commands.begin(), p.commands.end(), c.head), p.commands.end());
    if (std::u16string(c.options).find(u"MM") == std::u16string::npos)
      ExpectSamePixels(image, 40, 30, c.width, 12, pattern);
  }
}

TEST_F(RingBitmapsTest, WhitePicturesSendNothing) {
  HBITMAP white = MonoPicture(20, 5, [](int, int) { return false; });
  const RingPrinterModel p = OnePicture(white);
  DeleteObject(white);
  EXPECT_TRUE(p.refusals.empty()) << Refusals(p);
  ASSERT_EQ(p.printed.size(), 1u);
  EXPECT_TRUE(p.printed[0].content.images.empty());
}

// A stored format keeps its fixed picture: the next job selects it and sends no rows; a
// variable picture goes out again with every job.
TEST_F(RingBitmapsTest, AStoredFormatKeepsItsFixedPicture) {
  HBITMAP picture = MonoPicture(16, 4, [](int x, int) { return x < 4; });
  for (bool variable : {false, true}) {
    SCOPED_TRACE(variable);
    const auto field = [&] {
      if (variable) Function(subcode::VariableField, 0);
      EXPECT_EQ(label.printer.IO_pBitBlt(40, 30, picture), 1);
    };
    std::filesystem::remove(out);
    Label(600, 800);
    ASSERT_EQ(Start(1), 1);
    Passes(field);
    label.printer.IO_EndPrintLabel(0);
    ASSERT_EQ(Start(1), 1);  // the stored format: only selected
    Passes(field);
    label.printer.IO_EndPrintLabel(0);
    const std::string s = Stream();
    std::size_t sent = 0;
    for (std::size_t at = s.find("BIM("); at != std::string::npos; at = s.find("BIM(", at + 1)) ++sent;
    EXPECT_EQ(sent, variable ? 2u : 1u) << s;
    const RingPrinterModel p = Printer();
    EXPECT_TRUE(p.refusals.empty()) << Refusals(p);
    ASSERT_EQ(p.printed.size(), 2u);
    ASSERT_EQ(p.printed[1].content.images.size(), 1u);
    ExpectSamePixels(p.printed[1].content.images.begin()->second, 40, 30, 16, 4, [](int x, int) { return x < 4; });
  }
  DeleteObject(picture);
}

class RingColourTest : public RingBitmapsTest {
 protected:
  void SetUp() override {
    std::ofstream(settings.path() / "ringrgb.ini") << "[COLORTABLE]\nHEAD1COLOR=RGB(0,0,0)\nHEAD2COLOR=RGB(255,0,255)\n"
                                                      "HEAD3COLOR=RGB(0,255,255)\nHEAD4COLOR=RGB(255,255,0)\n";
    RingBitmapsTest::SetUp();
  }
  // The pictures each format (one per head) received in the job.
  static std::map<int, RingPrinterImage> ImagesByHead(const RingPrinterModel& p) {
    std::map<int, RingPrinterImage> heads;
    for (const auto& [number, format] : p.formats)
      if (!format.images.empty()) heads[number] = format.images.begin()->second;
    return heads;
  }
};

TEST_F(RingColourTest, PlanesGoToTheHeadsOfTheirColours) {
  const auto red = [](int, int) { return RGB(255, 0, 0); };
  const auto white = [](int, int) { return RGB(255, 255, 255); };
  const auto black = [](int, int) { return RGB(0, 0, 0); };
  const auto everywhere = [](int, int) { return true; };
  struct Case {
    const char* name;
    const char16_t* options;
    std::function<COLORREF(int, int)> colour;
    std::vector<int> heads;  // the formats (heads 1 black, 2 magenta, 3 cyan, 4 yellow) with a picture
  } const cases[] = {
      {"red", u"4412PH hu4", red, {2, 4}},
      {"white", u"4412PH hu4", white, {}},
      {"black", u"4412PH hu4", black, {1}},
      {"red in black and white", u"4412PH hu4 bw", red, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Options(c.options);
    HBITMAP picture = TestColourBitmap(12, 6, c.colour);
    ASSERT_TRUE(picture);
    const RingPrinterModel p = OnePicture(picture, 8, 4);
    DeleteObject(picture);
    EXPECT_TRUE(p.refusals.empty()) << Refusals(p);
    const auto images = ImagesByHead(p);
    std::vector<int> heads;
    for (const auto& [head, image] : images) heads.push_back(head);
    EXPECT_EQ(heads, c.heads);
    // pure colours print every pixel of their planes
    if (std::string(c.name) != "red in black and white")
      for (const auto& [head, image] : images) ExpectSamePixels(image, 8, 4, 12, 6, everywhere);
  }
}

}  // namespace
