// The coder's geometry answers: the print origin, barcode widths and heights, the screen
// fonts standing for printer fonts, and text extents on the pinned metric-compatible fonts.
#include <gtest/gtest.h>

#include <string>

#include "PrinterDrivers/drvcoder/tests/CoderDriverFixture.h"
#include "PrinterDrivers/framework/OldBarcodeRecord.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/driver/ScreenFontOf.h"

namespace {

class CoderMetricsTest : public CoderDriverTest {
 protected:
  LOGFONTW Font(int font, int style, int rotation, int size = 6) {
    return testsupport::ScreenFontOf(label.printer, font, 0, 0, style, rotation, size);
  }
  POINT Step(int font, const char16_t* text, int size = 6) {
    POINT out{-1, -1};
    label.printer.IO_FieldCharStep(0, font, 0, 0, 0, &out, text, size);
    return out;
  }
  static std::u16string Face(const LOGFONTW& lf) { return testsupport::FaceOf(lf); }
};

TEST_F(CoderMetricsTest, ScreenFontsForPrinterFonts) {
  struct Case {
    int font, style, rotation;
    const char16_t* face;
    int weight, escapement;
    bool underline;
  } cases[] = {
      {101, 0, 0, u"Arial", FW_NORMAL, 0, false},       {102, 0, 1, u"Arial", FW_BOLD, 2700, false},
      {103, 0x1008, 2, u"Arial", FW_NORMAL, 1800, true}, {106, 0x1000, 3, u"Courier New", FW_BOLD, 900, false},
      {100, 0, 0, u"Arial", FW_BOLD, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font);
    const LOGFONTW lf = Font(c.font, c.style, c.rotation);
    EXPECT_EQ(Face(lf), c.face);
    EXPECT_EQ(lf.lfWeight, c.weight);
    EXPECT_EQ(lf.lfEscapement, c.escapement);
    EXPECT_EQ(lf.lfUnderline != 0, c.underline);
    EXPECT_EQ(lf.lfHeight, -42);  // 12 points in tenths of a millimetre
  }
}

TEST_F(CoderMetricsTest, TextExtentsOnTheScreenFonts) {
  const POINT one = Step(100, u"WiW");
  EXPECT_GT(one.x, 0);
  EXPECT_GT(one.y, 0);
  EXPECT_GT(Step(100, u"WWW").x, Step(100, u"iii").x);
  // two lines: the widest line, the heights summed
  const POINT two = Step(100, u"WiW\r\nW");
  EXPECT_EQ(two.x, one.x);
  EXPECT_EQ(two.y, 2 * one.y);
  // fonts 101 and 102 are measured 5 % wider than their screen font
  const POINT normal = Step(103, u"Label");  // Arial, normal, as 101
  EXPECT_EQ(Step(101, u"Label").x, normal.x * 105 / 100);
  // goldens made on Linux with the pinned metric-compatible fonts (Liberation for Arial and
  // Courier New): a monospaced cell is three fifths of the 42-unit size
  EXPECT_EQ(one.x, 91);
  EXPECT_EQ(one.y, 47);
  EXPECT_EQ(Step(101, u"Label").x, 108);
  EXPECT_EQ(Step(106, u"Label").x, 5 * 42 * 3 / 5);
}

TEST_F(CoderMetricsTest, PrintOriginByRotation) {
  struct Case {
    int rotation, x, y;
  } cases[] = {{0, 100, 195}, {1, 625, 200}, {2, 600, 305}, {3, 75, 300}, {4, 100, 195}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotation);
    RECT box{100, 200, 600, 300};
    int x = 0, y = 0;
    label.printer.IO_GetPrintOrigin(1, c.rotation, &box, &x, &y);
    // the offset: a twentieth of the extent across the writing
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

TEST_F(CoderMetricsTest, BarcodeWidthsAndHeights) {
  Params(u"TT64");
  // 3 characters x 2 dots from the engine = 6 dots = 8 label units at 80 dots per cm
  EXPECT_EQ(label.printer.IO_GetBarCodeWidth(108, 201, 302, 0, u"ABC"), 8);
  ASSERT_EQ(label.lengthAsked.size(), 5u);
  EXPECT_EQ(label.lengthAsked[0], 108);
  EXPECT_EQ(label.lengthAsked[1], 2);
  EXPECT_EQ(label.lengthAsked[2], 25);
  label.lengthAsked.clear();
  EXPECT_EQ(label.printer.IO_GetBarCodeWidth(100, 200, 302, 0, u"12"), 0);  // Codabar: no coder kind
  EXPECT_TRUE(label.lengthAsked.empty());
  EXPECT_EQ(label.printer.IO_GetBarCodeHeight(200, 302, 1), 230);
  EXPECT_EQ(label.printer.IO_GetBarCodeHeight(200, 302, 0), 200 + 13);  // five narrow elements
}

}  // namespace
