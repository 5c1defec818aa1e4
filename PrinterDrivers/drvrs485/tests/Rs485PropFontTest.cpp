// The proportional font 106 measured from its width table, alone and as the engine asks
// the loaded driver for a field's size.
#include <gtest/gtest.h>

#include "PrinterDrivers/drvrs485/Rs485Fonts.h"
#include "PrinterDrivers/drvrs485/Rs485PropFont.h"
#include "PrinterDrivers/drvrs485/tests/Rs485DriverFixture.h"

namespace {

TEST(Rs485PropFont, LinesMeasureWithTheFontsUnits) {
  struct Case {
    const char* text;
    int height, widthPercent, weight;
    int width, lineHeight;
  } cases[] = {
      {"Wi", 60, 100, kRs485PropNormalWeight, 107, 80},  // 9u + u + 3s/4 with u = s = 10
      {"Wi", 60, 100, kRs485PropBoldWeight, 109, 80},    // s = 12
      {"Wi", 5, 100, kRs485PropNormalWeight, 0, 0},      // below 6 dots every character is 0
      {"\x01\x02\t\x1f", 60, 100, kRs485PropNormalWeight, 0, 80},
      {"m", 60, 100, kRs485PropNormalWeight, 30 + 30 + 10 - 7, 80},
      {"D", 60, 100, kRs485PropNormalWeight, 26 + 25, 80},
      {"X", 60, 100, kRs485PropBoldWeight, 46 + 12, 80},
      {"j", 60, 100, kRs485PropNormalWeight, 20 + 7 - 3, 80},
      {"0 %", 60, 100, kRs485PropNormalWeight, 150, 80},
      {"\xC4\xE4\xD6\xFC\xE9", 60, 100, kRs485PropNormalWeight, 60 + 40 + 60 + 45 + 45, 80},  // A a O u e
      {"\xDF\x80", 60, 100, kRs485PropNormalWeight, 0, 80},  // other codes above 127 have no width
      {"AA", 60, 50, kRs485PropNormalWeight, 60, 80},        // u = ((10 x 50 x 6) / 100) / 6 = 5
      {"\x7f", 120, 100, kRs485PropNormalWeight, 20, 160},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Rs485PropLine m = Rs485MeasurePropLine(c.text, c.height, c.widthPercent, c.weight);
    EXPECT_EQ(m.width, c.width);
    EXPECT_EQ(m.height, c.lineHeight);
  }
}

class Rs485PropFontDriverTest : public Rs485DriverTest {};

// At 8 dots a millimetre: height code 105 is 75 x 0.1 mm = 60 dots, width code 75 the same
// 60 dots, so 100 %.
TEST_F(Rs485PropFontDriverTest, TheEngineGetsTheSizeOfAFieldInTheProportionalFont) {
  Setup(u"nd F");
  struct Case {
    int width, height, style;
    std::u16string text;
    long x, y;  // 0.1 mm
  } cases[] = {
      {75, 105, 0, u"Wi", 134, 100},                 // 107 dots, one line of 80 dots
      {75, 105, 0x1002, u"Wi", 136, 100},            // 109 dots bold
      {0x4000 + 75, 0x4000 + 105, 0, u"Wi", 134, 100},  // the absolute bit is dropped
      {75, 105, 0, u"W\r\nWi", 134, 200},            // the widest of two lines
      {75, 5, 0, u"Wi", 0, 0},                       // under 6 dots high
      {75, 105, 0, u"\t\t", 0, 100},
  };
  for (const Case& c : cases) {
    POINT size{};
    std::u16string text = c.text;
    label.printer.IO_FieldCharStep(0, kRs485ScalableFont, c.width, c.height, c.style, &size, text.c_str(), 0);
    EXPECT_EQ(size.x, c.x) << c.width << " " << c.height << " " << c.style;
    EXPECT_EQ(size.y, c.y) << c.width << " " << c.height << " " << c.style;
  }
}

}  // namespace
