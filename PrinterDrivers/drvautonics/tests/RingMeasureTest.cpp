// The engine's measuring calls answered by the RING driver: barcode widths from the engine's
// length, barcode heights with the human-readable line, text sizes in printer fonts
// (cells) and in screen fonts (the platform's font metrics), and the screen fonts
// standing for printer fonts.
#include <fstream>
#include <set>
#include <string>

#include "PrinterDrivers/drvautonics/tests/RingDriverFixture.h"
#include "PrinterDrivers/framework/OldBarcodeRecord.h"
#include "platform/WinMath.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/driver/ScreenFontOf.h"

namespace {

class RingMeasureTest : public RingDriverTest {
 protected:
  POINT Step(int font, int widthCode, int heightCode, const char16_t* text, int pitch = 400, PrnWord dc = 0) {
    POINT out{-1, -1};
    label.printer.IO_FieldCharStep(dc, font, widthCode, heightCode, 0, &out, text, pitch);
    return out;
  }
  LOGFONTW Font(int font, int widthCode, int heightCode, int style, int rotation) {
    return testsupport::ScreenFontOf(label.printer, font, widthCode, heightCode, style, rotation, 400);
  }
  static std::u16string Face(const LOGFONTW& lf) { return testsupport::FaceOf(lf); }
};

// The engine measures the symbol in dots with the narrow width the driver gives; the
// answer is in label units (118 dots per 10 mm), UPC-A and UPC-E with their margins.
TEST_F(RingMeasureTest, BarcodeWidthsFromTheEnginesLength) {
  struct Case {
    int type, ratioCode, widthCode;
    const char16_t* data;
    int narrow, figure, answer;
  } const cases[] = {
      {101, 200, 302, u"AB12", 2, 30, 7},           // 8 dots
      {100, 201, 303, u"A12B", 6, 25, 20},          // ratio 1: (2w, 5w); 24 dots
      {109, 202, 302, u"01234567890", 4, 20, 39},   // 44 dots = 37 units, 105 %
      {110, 200, 301, u"0123456", 3, 30, 20},       // 21 dots = 18 units, 113 %
      {108, 200, 309, u"AB", 2, 30, 3},             // at 118 dots per 10 mm w 7 and more: (2, 4)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(label.printer.IO_GetBarCodeWidth(c.type, c.ratioCode, c.widthCode, 0, c.data), c.answer);
    ASSERT_EQ(label.lengthAsked.size(), 5u);
    EXPECT_EQ(label.lengthAsked[0], c.type);
    EXPECT_EQ(label.lengthAsked[1], c.narrow);
    EXPECT_EQ(label.lengthAsked[2], c.figure);
  }
  label.lengthAsked.clear();
  EXPECT_EQ(label.printer.IO_GetBarCodeWidth(107, 200, 302, 0, u"12"), 0);
  EXPECT_TRUE(label.lengthAsked.empty());
  // a rotation value beyond 0 to 3 keeps the dots
  Function(subcode::Rotation, 5);
  EXPECT_EQ(label.printer.IO_GetBarCodeWidth(101, 200, 302, 0, u"AB12"), 8);
}

TEST_F(RingMeasureTest, BarcodeHeightsWithTheirTextLine) {
  tagOLD_LABEL_BARCODE record{};
  const auto height = [&](int type, int width, int base, int sizeCode, int rows) {
    record.barType = std::uint16_t(type);
    record.moduleWidth = std::uint16_t(300 + width);
    Function(subcode::BarcodeRecord, reinterpret_cast<PrnWord>(&record));
    return label.printer.IO_GetBarCodeHeight(base, sizeCode, rows);
  };
  EXPECT_EQ(height(101, 1, 100, 301, 1), 117);  // font 100: 18 dots a row, + 2 = 20 dots
  EXPECT_EQ(height(102, 8, 100, 301, 2), 180);  // font 101: 2 rows of 46 dots + 2
  EXPECT_EQ(height(103, 2, 100, 302, 0), 108);  // EAN-13 guard bars: 2 x 5 dots
  EXPECT_EQ(height(105, 2, 100, 302, 0), 100);
}

TEST_F(RingMeasureTest, TextInPrinterFontCells) {
  // font 100: 16 x 16 dots, 15 % line gap (18 dots a line, 15 units)
  struct Case {
    int font, widthCode, heightCode, pitch;
    const char16_t* text;
    int width, height;
  } const cases[] = {
      {100, 301, 351, 400, u"AB\r\n\r\nCD", 27, 30},  // two lines of two characters
      {100, 301, 351, 400, u"", 0, 15},               // one empty line
      {100, 302, 352, 402, u"ABC", 85, 31},           // 3 x 32 + 2 x 2 dots; 36 dots
      {118, 301, 351, 400, u"AB", 13, 14},            // a Kanji font: half the width
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    const POINT p = Step(c.font, c.widthCode, c.heightCode, c.text, c.pitch);
    EXPECT_EQ(p.x, c.width);
    EXPECT_EQ(p.y, c.height);
  }
}

// A smooth-scalable printer font is measured with the screen font that stands for it, a
// TrueType font with its own face: the widths the platform's font metrics give.
TEST_F(RingMeasureTest, TextInScreenFonts) {
  std::ofstream(settings.path() / "ringopt.ini") << "[TTFONTS]\nFont101=0,\"Liberation Serif\"\n";
  Options(u"4012PM");
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_TRUE(dc);
  const auto extent = [&](HFONT font, const std::u16string& text) {
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, reinterpret_cast<const WCHAR*>(text.c_str()), int(text.size()), &size);
    SelectObject(dc, old);
    return size;
  };
  // smooth scalable (113): 40 x 60 dots; the line 125 % of 51 units high; width + 3 %
  {
    auto font = reinterpret_cast<HFONT>(label.printer.IO_FieldFont(0, u"", 113, 340, 410, 0, 0, 400));
    ASSERT_TRUE(font);
    const int wide = extent(font, u"WiW").cx;
    DeleteObject(font);
    ASSERT_GT(wide, 0);
    const POINT p = Step(113, 340, 410, u"WiW", 400, reinterpret_cast<PrnWord>(dc));
    EXPECT_EQ(p.x, plat::MulDiv(wide, 103, 100));
    EXPECT_EQ(p.y, plat::MulDiv(51, 125, 100));
    EXPECT_GT(Step(113, 340, 410, u"WWW", 400, reinterpret_cast<PrnWord>(dc)).x,
              Step(113, 340, 410, u"iii", 400, reinterpret_cast<PrnWord>(dc)).x);
  }
  // TrueType slot 1 (font 140) at 12 points, magnified twice across
  {
    LOGFONTW lf;
    lf.lfHeight = -(12 * 254 / 72);
    lf.lfWeight = 400;
    const std::u16string face = u"Liberation Serif";
    for (std::size_t i = 0; i < face.size(); ++i) lf.lfFaceName[i] = WCHAR(face[i]);
    HFONT font = CreateFontIndirectW(&lf);
    const SIZE a = extent(font, u"A"), y = extent(font, u"y");
    DeleteObject(font);
    const POINT p = Step(140 | (12 << 8), 302, 351, u"Ay", 400, reinterpret_cast<PrnWord>(dc));
    EXPECT_EQ(p.x, 2 * (a.cx + y.cx));
    EXPECT_EQ(p.y, std::max(a.cy, y.cy));
  }
  DeleteDC(dc);
}

TEST_F(RingMeasureTest, ScreenFontsForPrinterFonts) {
  std::ofstream(settings.path() / "ringopt.ini") << "[TTFONTS]\nFont101=0,\"Liberation Serif\"\n";
  Options(u"4012PM");
  const LOGFONTW fixed = Font(107, 302, 351, 0x1008, 1);  // OCR-B 16 x 18, 15 % gap
  EXPECT_EQ(fixed.lfWidth, 27);   // 32 dots
  EXPECT_EQ(fixed.lfHeight, 17);  // 20 dots
  EXPECT_EQ(fixed.lfEscapement, 2700);
  EXPECT_EQ(fixed.lfWeight, 700);
  EXPECT_EQ(fixed.lfUnderline, 1);
  EXPECT_EQ(Face(fixed), u"Courier New");
  const LOGFONTW smooth = Font(113, 0x4000 + 40, 0x4000 + 60, 0x1004, 0);
  EXPECT_EQ(Face(smooth), u"Arial");
  EXPECT_EQ(smooth.lfItalic, 1);
  EXPECT_EQ(smooth.lfWidth, 19);  // half of 40, 115 %: 23
  EXPECT_EQ(smooth.lfHeight, 51);
  EXPECT_EQ(Face(Font(101, 301, 351, 0, 0)), u"MS UI Gothic");  // an ANK font
  const LOGFONTW trueType = Font(140 | (12 << 8), 301, 352, 0, 0);
  EXPECT_EQ(trueType.lfHeight, -84);
  EXPECT_EQ(trueType.lfWeight, 400);
  EXPECT_EQ(Face(trueType), u"Liberation Serif");
  // the Kanji fonts (Mincho and Gothic in this model's table): the Japanese faces
  std::set<std::u16string> faces;
  for (int id = 100; id < 139; ++id) faces.insert(Face(Font(id, 301, 351, 0, 0)));
  EXPECT_TRUE(faces.count(u"\uFF2D\uFF33 \u660E\u671D"));
  EXPECT_TRUE(faces.count(u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF"));
}

// Sub-code 51: a text record's text keeps what its printer font holds (OCR-B: digits).
TEST_F(RingMeasureTest, TextRecordsKeepTheirFontsCharacters) {
  char16_t text[16] = u"A-12 b3";
  PRNIO_TEXTRECORD record;
  record.word[PRNIO_TEXTRECORD::kFontWord] = 107;
  record.word[PRNIO_TEXTRECORD::kTextWord] = reinterpret_cast<PrnWord>(text);
  EXPECT_EQ(Function(subcode::TextRecord, reinterpret_cast<PrnWord>(&record)), 1);
  EXPECT_EQ(std::u16string(text), u"123");
}

// Sub-codes 53 and 54: the preview's pattern brushes of rectangles and lines.
TEST_F(RingMeasureTest, PreviewPatternBrushes) {
  EXPECT_EQ(Function(subcode::PatternBrush, 0), 0);
  for (PrnWord style : {PrnWord(0x10001), PrnWord(0x00002)}) {
    const PrnWord brush = Function(subcode::PatternBrush, style);
    EXPECT_NE(brush, 0);
    EXPECT_EQ(Function(subcode::ReturnBrush, brush), 0);
  }
}

}  // namespace
