// Unit conversions through the driver, raw text conversions, barcode type mapping and the
// date escapes of texts.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

#include "engine/label/dates/Dates.h"
#include "engine/label/tests/LabelTestBase.h"
#include "platform/trace/Clock.h"
#include "testsupport/LocalTime.h"

namespace {

// 14:05 on 3 March 2025, local time.
std::chrono::system_clock::time_point PrintTime() { return testsupport::LocalTimePoint(2025, 3, 3, 14, 5); }

}  // namespace

TEST(LabelMeasures, RawConversions) {
  char narrow[8];
  std::memset(narrow, 'x', sizeof narrow);
  CLabel::ConvertUnicodeToRawMultiByte(narrow, u"AB", 1);
  EXPECT_EQ(narrow[0], 0);
  EXPECT_EQ(narrow[1], 'x');
  CLabel::ConvertUnicodeToRawMultiByte(narrow, u"\u0141bc", 3);
  EXPECT_STREQ(narrow,
               "\x41"
               "b");
  char16_t wide[8] = {};
  CLabel::ConvertMultiByteToRawUnicode(wide, "\xE9z", 8);
  EXPECT_EQ(std::u16string(wide), u"\u00E9z");
  CLabel::ConvertMultiByteToRawUnicode(wide, "abc", 1);
  EXPECT_EQ(wide[0], 0);
}

TEST(LabelMeasures, CompatibleBarcodeTypes) {
  labeltest::LabelFixture f;
  EXPECT_EQ(f.label->CompatibleBarcodeType(115), 102);
  EXPECT_EQ(f.label->CompatibleBarcodeType(120), 113);
  EXPECT_EQ(f.label->CompatibleBarcodeType(118), 118);
  f.driver.answers[subcode::Capabilities] = 0x2000;
  EXPECT_EQ(f.label->CompatibleBarcodeType(115), 115);
}

TEST(LabelMeasures, UnitsThroughTheBitmapRectangle) {
  labeltest::LabelFixture f;
  // the test driver's sub-code 19 leaves the rectangle: one dot per tenth of a millimetre
  POINT p{250, 125};
  f.label->ConvertXYfromPixelToMM10(&p);
  EXPECT_EQ(p.x, 250);
  EXPECT_EQ(p.y, 125);
  EXPECT_EQ(f.label->ConvertBarlengthFromPrinterToMM10(300, 0), 300);
  EXPECT_EQ(f.label->PointToPrinterPixels(72), 254);
  EXPECT_EQ(f.label->PointToPrinterPixels(10), 35);  // 35.28 rounds down
}

TEST(LabelMeasures, DateEscapes) {
  plat::ScopedClock clock(PrintTime());
  labeltest::LabelFixture f;
  CDates dates;
  f.label->SetDates(&dates);
  struct Case {
    const char* text;
    char16_t fill;
    int answer;
    const char* result;
  } cases[] = {
      {"Made <<dDD.MM.YYYY>>!", 0, 1, "Made 03.03.2025!"},
      {"<<dhh:mm>><<dYY>>", 0, 1, "14:0525"},
      {"Made <<dDD.MM.YYYY", 0, 0, "Made <<dDD.MM.YYYY"},  // no closing ">>"
      {"a<<x", 0, 0, "a<<x"},
      {"a<<x", u'#', 0, "####"},
      {"ab<<dYY>>", u'*', 1, "**25"},
  };
  for (const Case& c : cases) {
    std::u16string wide(c.text, c.text + std::strlen(c.text));
    char16_t buffer[64] = {};
    std::copy(wide.begin(), wide.end(), buffer);
    EXPECT_EQ(f.label->Filler_ExpandSpecialFields(buffer, 64, c.fill), c.answer) << c.text;
    EXPECT_EQ(std::u16string(buffer), std::u16string(c.result, c.result + std::strlen(c.result))) << c.text;

    char narrow[64] = {};
    std::strcpy(narrow, c.text);
    EXPECT_EQ(f.label->Filler_ExpandSpecialFieldsA(narrow, 64, char(c.fill)), c.answer) << c.text;
    EXPECT_STREQ(narrow, c.result) << c.text;
  }
}

TEST(LabelMeasures, ExpansionStopsAtTheBufferAndLeavesTheSharedDates) {
  plat::ScopedClock clock(PrintTime());
  labeltest::LabelFixture f;
  CDates dates;
  dates.vSetRolloverOnOff(1);
  f.label->SetDates(&dates);
  char16_t buffer[64] = u"<<dYYYY>>xyz";
  EXPECT_EQ(f.label->ExpandSpecialFields(buffer, 6), 1);
  EXPECT_EQ(std::u16string(buffer), u"2025x");
  EXPECT_TRUE(dates.RolloverOn());  // the expansion worked on its own copy
  // an escape with no closing ">>" at the very end of a short buffer reads nothing past it
  char shortText[5] = {'<', '<', 'd', 'Y', 0};
  EXPECT_EQ(f.label->ExpandSpecialFieldsA(shortText, 5), 0);
  EXPECT_STREQ(shortText, "<<dY");
}
