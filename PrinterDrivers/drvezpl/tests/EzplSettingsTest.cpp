// The model table, the parameter words and the resident fonts, alone and as the driver
// answers them through the driver host.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "PrinterDrivers/drvezpl/EzplSettings.h"
#include "PrinterDrivers/drvezpl/tests/EzplDriverFixture.h"
#include "platform/WinMath.h"

namespace ezplsettingstest {

TEST(EzplSettings, ModelWordsAndOptions) {
  const EzplSettings s = ParseEzplParams("GX4600i nv cb");
  ASSERT_NE(s.model, nullptr);
  EXPECT_EQ(s.factor, 236);
  EXPECT_EQ(s.speedLow, 2);
  EXPECT_EQ(s.speedHigh, 8);
  EXPECT_TRUE(s.wholeLabels);
  EXPECT_TRUE(s.clearBuffer);
  EXPECT_EQ(s.maxWidth, plat::MulDiv(1056, 236, 100));
  EXPECT_EQ(s.maxLength, plat::MulDiv(8000, 236, 100));

  const EzplSettings lower = ParseEzplParams("zx1300xi+ v");
  ASSERT_NE(lower.model, nullptr);
  EXPECT_STREQ(lower.model->name, "ZX1300Xi+");
  EXPECT_EQ(lower.factor, 120);
  EXPECT_FALSE(lower.wholeLabels);

  const EzplSettings none = ParseEzplParams("  unknown  words ");
  EXPECT_EQ(none.model, nullptr);
  EXPECT_EQ(none.factor, 80);
  EXPECT_EQ(none.maxWidth, 832);
  EXPECT_EQ(none.maxLength, 3248);
  // read left to right: the last of "V" and "NV" holds
  EXPECT_FALSE(ParseEzplParams("NV V").wholeLabels);
}

TEST(EzplSettings, EveryModelOnceWithItsResolution) {
  std::set<std::string> names;
  const std::set<int> factors{80, 118, 120, 236};
  for (const EzplModel& m : EzplModels()) {
    SCOPED_TRACE(m.name);
    EXPECT_TRUE(names.insert(m.name).second);
    EXPECT_TRUE(factors.count(m.factor));
    EXPECT_LE(m.speedLow, m.speedHigh);
    EXPECT_EQ(FindEzplModel(m.name), &m);
  }
  EXPECT_EQ(names.size(), 62u);
}

TEST(EzplSettings, WidthFactorsOfTheProportionalFonts) {
  // derived from the face's advances: zero for control bytes, equal digits, W wider than I
  EXPECT_EQ(EzplWidthFactor(0), 0.0);
  EXPECT_EQ(EzplWidthFactor(1), 0.0);
  for (char d = '1'; d <= '9'; ++d) EXPECT_EQ(EzplWidthFactor(static_cast<unsigned char>(d)), EzplWidthFactor('0'));
  EXPECT_GT(EzplWidthFactor('W'), EzplWidthFactor('A'));
  EXPECT_GT(EzplWidthFactor('A'), EzplWidthFactor('I'));
  EXPECT_EQ(EzplWidthFactor('i'), EzplWidthFactor('l'));
  EXPECT_NEAR(EzplWidthFactor('0'), 0.1914, 0.01);
  EXPECT_NEAR(EzplWidthFactor('W'), 0.3333, 0.01);
  double highest = 0;
  for (int c = 0; c < 256; ++c) highest = std::max(highest, EzplWidthFactor(static_cast<unsigned char>(c)));
  EXPECT_NEAR(highest, 0.3522, 0.01);
}

class EzplFunctionsTest : public EzplDriverTest {};

TEST_F(EzplFunctionsTest, ModelAnswersThroughTheHost) {
  Params(u"GX4600i nv cb");
  EXPECT_EQ(Function(subcode::SpeedSteps), 2050);
  EXPECT_EQ(label.printer.IO_GetPrintMaxWidth(), plat::MulDiv(1056, 236, 100));
  RECT in{0, 0, 100, 100}, dots{};
  label.printer.IO_ActualToPrinter(&dots, &in);
  EXPECT_EQ(dots.right, 236);  // 600 dots per inch
  Params(u"rt730i");
  EXPECT_EQ(Function(subcode::SpeedSteps), (5 << 8) + 2);
  EXPECT_EQ(Function(subcode::Capabilities), 529487);
}

TEST_F(EzplFunctionsTest, FontsFromTheFirst) {
  std::vector<int> numbers;
  std::vector<std::u16string> names;
  char16_t name[64];
  for (int i = 0; i < 12; ++i) {
    const int font = label.printer.IO_PrinterEnumFonts(name, 64, i);
    numbers.push_back(font);
    if (!font) break;
    names.push_back(name);
  }
  EXPECT_EQ(numbers, (std::vector<int>{130, 131, 132, 133, 134, 135, 136, 137, 138, 0}));
  ASSERT_EQ(names.size(), 9u);
  EXPECT_EQ(names.front(), u"A (6 pt.)");
  EXPECT_EQ(names.back(), u"I (16 x 26 dots)");
}

TEST_F(EzplFunctionsTest, CharacterStepsOfTheFonts) {
  Params(u"GX4600i");
  POINT size{};
  label.printer.IO_FieldCharStep(0, 138, 301, 351, 0, &size, u"AB", 400);
  EXPECT_EQ(size.x, plat::MulDiv(32, 100, 236));
  EXPECT_EQ(size.y, plat::MulDiv(26, 100, 236));
  // a vertical code of 350 is a magnification of 1, not a division by zero
  label.printer.IO_FieldCharStep(0, 138, 302, 350, 0, &size, u"AB\rC", 402);
  EXPECT_EQ(size.x, plat::MulDiv(2 * 2 * 16 + 2 * 2, 100, 236));
  EXPECT_EQ(size.y, 2 * plat::MulDiv(26, 100, 236));
  EXPECT_NE(label.printer.IO_FieldFont(0, u"", 138, 301, 350, 0, 0, 400), PrnWord(0));
  // the proportional fonts by their width factors: font A is 6 points
  label.printer.IO_FieldCharStep(0, 130, 301, 351, 0, &size, u"00", 400);
  EXPECT_EQ(size.x, int(2 * 6 * EzplWidthFactor('0') * 10));
  EXPECT_EQ(size.y, plat::MulDiv(7, 254, 72));
  // a font without an entry measures nothing
  label.printer.IO_FieldCharStep(0, 150, 301, 351, 0, &size, u"AB", 400);
  EXPECT_EQ(size.x, 0);
  EXPECT_EQ(size.y, 0);
}

}  // namespace ezplsettingstest
