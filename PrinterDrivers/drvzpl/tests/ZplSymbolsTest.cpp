// Symbols as the printer reads them: UPC-E data in the form ^B9 takes, symbols that would
// be cut at the label's edge, and lines inside the single label image.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PrinterDrivers/drvzpl/tests/ZplDriverFixture.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/barcode/Decoders.h"
#include "testsupport/zint/ZintReference.h"
#include "testsupport/zpl/ZplPrinterModel.h"

#include <zint.h>

namespace {

class ZplSymbols : public ZplDriverTest {
 protected:
  // A one-label job of one barcode call; the call's answer.
  int BarcodeJob(RECT box, int type, const char16_t* data, int a5 = 0, int a8 = 0) {
    EXPECT_EQ(Start(), 1);
    int answer = 1;
    Label([&] { answer &= label.printer.IO_pBarCode(&box, type, 0, 2, 80, a5, 0, data, a8); });
    label.printer.IO_EndPrintLabel(0);
    return answer;
  }
  // The stream as the guide's printer reads it: every refusal.
  std::string Refusals(const std::string& stream) {
    testsupport::ZplPrinterModel printer;
    printer.Parse(stream);
    std::string all;
    for (const std::string& r : printer.refusals) all += r + "\n";
    return all;
  }
};

// The data after the field's command, up to its ^FS.
std::string FieldDataAfter(const std::string& stream, const std::string& command) {
  const std::size_t at = stream.find(command);
  if (at == std::string::npos) return "(no " + command + ")";
  const std::size_t fd = stream.find("^FD", at);
  if (fd == std::string::npos) return "(no ^FD)";
  return stream.substr(fd + 3, stream.find("^FS", fd) - fd - 3);
}

// What readers make of a UPC-E: libzint draws the symbol of its seven digits, and zbar
// reads it back as the UPC-A it stands for.
std::string UpcAByZbar(const std::string& upcE) {
  testsupport::ZintOptions o;
  o.symbology = BARCODE_UPCE;
  const testsupport::ZintSymbol z = testsupport::EncodeWithZint(o, upcE.substr(0, 7));
  if (!z.Ok() || z.rows.empty()) return "zint: " + z.error;
  const std::vector<std::vector<bool>> rows(40, z.rows[0]);
  const testsupport::Decoded d = testsupport::ReadWithZbar(testsupport::GreyImage::FromModules(rows, 3, 12), true);
  if (!d.ok || d.format != "UPC-A") return "zbar: " + d.format + " " + d.text + d.error;
  return d.text;
}

// The zero suppression of the GS1 General Specifications, a row per form of the last digit:
// UPC-E (number system, six digits, check digit) and the UPC-A it stands for. ^B9 takes the
// UPC-A's ten digits between its number system and its check digit, and prints the UPC-E
// of them. (The renderer of the other tests draws no ^B9, only its text line: readers
// judge the expansion here instead.)
TEST_F(ZplSymbols, UpcEGoesOutAsTheUpcAItStandsFor) {
  struct Row {
    const char16_t* upcE;
    const char* upcA;
  };
  const Row rows[] = {
      {u"01234505", "012000003455"},  // last digit 0-2: manufacturer XX{d}00, product 00XXX
      {u"04252614", "042100005264"},
      {u"01234523", "012200003453"},
      {u"01234531", "012300000451"},  // 3: manufacturer XXX00, product 000XX
      {u"01234543", "012340000053"},  // 4: manufacturer XXXX0, product 0000X
      {u"01234558", "012345000058"},  // 5-9: manufacturer XXXXX, product 0000{d}
      {u"06543297", "065432000097"},
  };
  Params(u"105S");
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.upcA));
    const std::u16string full = r.upcE;
    EXPECT_EQ(UpcAByZbar(std::string(full.begin(), full.end())), r.upcA);
    // with its check digit, without it, and without the number system
    for (const std::u16string& data : {full, full.substr(0, 7), full.substr(1, 6)}) {
      ASSERT_EQ(BarcodeJob({100, 100, 300, 180}, 110, data.c_str()), 1);
      const std::string s = Stream();
      EXPECT_EQ(FieldDataAfter(s, "^B9N,"), std::string(r.upcA).substr(1, 10)) << s;
      EXPECT_EQ(Refusals(s), "") << s;
    }
  }
  // data that no number system 0 symbol holds fails its field and sends no symbol
  for (const char16_t* bad : {u"11234505", u"04252615", u"0425A614", u"04252", u"042526145"}) {
    SCOPED_TRACE(std::string(bad, bad + std::char_traits<char16_t>::length(bad)));
    EXPECT_EQ(BarcodeJob({100, 100, 300, 180}, 110, bad), 0);
    EXPECT_EQ(Stream().find("^B9"), std::string::npos) << Stream();
  }
}

// A symbol whose box reaches past the label fails its field: the printer would cut it.
TEST_F(ZplSymbols, ASymbolPastTheLabelsEdgeFailsItsField) {
  constexpr int kWidth = 400, kLength = 300;
  constexpr int kEcc200 = 13, kAutomaticCells = 2, kQrModel2LevelM = 1 | 1 << 8;
  struct Case {
    const char* what;
    int type;
    RECT box;
    int a5, a8;
    const char* command;
    bool prints;
  };
  const Case cases[] = {
      {"Code 128 inside", 108, {10, 10, 390, 100}, 0, 0, "^BC", true},
      {"Code 128 to the right edge", 108, {10, 10, kWidth, 100}, 0, 0, "^BC", true},
      {"Code 128 past the right edge", 108, {100, 10, kWidth + 20, 100}, 0, 0, "^BC", false},
      {"Code 128 past the bottom edge", 108, {10, 250, 300, kLength + 1}, 0, 0, "^BC", false},
      {"Code 128 before the left edge", 108, {-8, 10, 300, 100}, 0, 0, "^BC", false},
      {"Code 128 above the top edge", 108, {10, -4, 300, 100}, 0, 0, "^BC", false},
      {"Data Matrix inside", 11, {300, 200, 380, 280}, kEcc200, kAutomaticCells, "^BX", true},
      {"Data Matrix past the right edge", 11, {350, 200, 430, 280}, kEcc200, kAutomaticCells, "^BX", false},
      {"QR Code past the bottom edge", 14, {10, 260, 90, 340}, 0, kQrModel2LevelM, "^BQ", false},
      {"PDF417 past the right edge", 10, {200, 10, 460, 90}, 0, 4, "^B7", false},
  };
  Params(u"105S");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Function(subcode::PaperSize, kLength | (kWidth << 16));
    EXPECT_EQ(BarcodeJob(c.box, c.type, u"ORV-EDGE-1", c.a5, c.a8), c.prints ? 1 : 0);
    const std::string s = Stream();
    EXPECT_EQ(s.find(c.command) != std::string::npos, c.prints) << s;
    EXPECT_EQ(Refusals(s), "") << s;
  }
}

// The one ^GFA picture of a label in single graphic image mode, decoded as the guide
// reads it: rows of ink, a set bit printing.
struct LabelPicture {
  int left = 0, top = 0, rowBytes = 0, rows = 0;
  std::vector<unsigned char> bits;
  bool Ink(int x, int y) const {
    x -= left, y -= top;
    return x >= 0 && y >= 0 && x < rowBytes * 8 && y < rows &&
           (bits[std::size_t(y) * rowBytes + std::size_t(x / 8)] & (0x80 >> (x % 8))) != 0;
  }
};

bool ReadLabelPicture(const std::string& s, LabelPicture* out) {
  const std::size_t gf = s.find("^GFA,");
  if (gf == std::string::npos || s.find("^GFA,", gf + 1) != std::string::npos) return false;
  const std::size_t fo = s.rfind("^FO", gf);
  if (fo == std::string::npos || std::sscanf(s.c_str() + fo, "^FO%d,%d", &out->left, &out->top) != 2) return false;
  int count = 0, total = 0;
  if (std::sscanf(s.c_str() + gf, "^GFA,%d,%d,%d,", &count, &total, &out->rowBytes) != 3 || out->rowBytes <= 0)
    return false;
  std::size_t data = gf;
  for (int comma = 0; comma < 4; ++comma) data = s.find(',', data) + 1;
  const auto rows = testsupport::DecodeZplHex(s.substr(data, s.find_first_of("^~", data) - data), total, out->rowBytes);
  if (!rows) return false;
  out->bits.assign(rows->begin(), rows->end());
  out->rows = total / out->rowBytes;
  return true;
}

// Every dot of [left, right) x [top, bottom) inked (or every one blank).
::testing::AssertionResult AllDots(const LabelPicture& p, RECT r, bool ink) {
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (p.Ink(x, y) != ink) return ::testing::AssertionFailure() << "dot (" << x << ", " << y << ")";
  return ::testing::AssertionSuccess();
}

TEST_F(ZplSymbols, ALineInTheSingleLabelImageIsPartOfItsPicture) {
  Params(u"105S sb");
  Function(subcode::PaperSize, 200 | (400 << 16));  // 200 dots long, 400 wide

  // a line alone: the label's picture is the line
  ASSERT_EQ(Start(), 1);
  Label([&] {
    RECT line{20, 30, 220, 34};
    EXPECT_EQ(label.printer.IO_pLine(&line, 0, 0), 1);
  });
  label.printer.IO_EndPrintLabel(0);
  std::string s = Stream();
  LabelPicture p;
  ASSERT_TRUE(ReadLabelPicture(s, &p)) << s;
  EXPECT_EQ(s.find("^GB"), std::string::npos) << s;
  EXPECT_EQ(Refusals(s), "") << s;
  EXPECT_TRUE(AllDots(p, {20, 30, 220, 34}, true));
  EXPECT_TRUE(AllDots(p, {20, 34, 220, 36}, false));

  // a reversing line across a black picture turns the dots under it white
  std::vector<std::uint8_t> black(std::size_t(6) * 10, 0);  // 40 x 10, rows of 6 bytes; 0 is black
  HBITMAP picture = CreateBitmap(40, 10, 1, 1, black.data());
  ASSERT_TRUE(picture);
  ASSERT_EQ(Start(), 1);
  Label([&] {
    EXPECT_EQ(label.printer.IO_pBitBlt(50, 60, picture), 1);
    RECT across{40, 64, 100, 66};
    EXPECT_EQ(label.printer.IO_pLine(&across, 0, -1), 1);
  });
  label.printer.IO_EndPrintLabel(0);
  DeleteObject(picture);
  s = Stream();
  ASSERT_TRUE(ReadLabelPicture(s, &p)) << s;
  EXPECT_EQ(s.find("^LR"), std::string::npos) << s;
  EXPECT_EQ(Refusals(s), "") << s;
  EXPECT_TRUE(AllDots(p, {50, 60, 90, 64}, true));
  EXPECT_TRUE(AllDots(p, {50, 64, 90, 66}, false));  // under the line
  EXPECT_TRUE(AllDots(p, {40, 64, 50, 66}, true));   // the line beside the picture
  EXPECT_TRUE(AllDots(p, {90, 64, 100, 66}, true));
  EXPECT_TRUE(AllDots(p, {50, 66, 90, 70}, true));
}

}  // namespace
