// The coder's parameter words: the model, its class, resolution and size, the command set,
// the fonts and the options they give.
#include <gtest/gtest.h>

#include <string>

#include "PrinterDrivers/drvcoder/CoderSettings.h"

namespace {

TEST(CoderSettings, ParameterWordsGiveModelClassAndGeometry) {
  struct Case {
    const char* text;
    bool ok;
    int model, modelClass, dotsPerCm, width, length;
    bool continuous, newSet;
    int firmware;
  } cases[] = {
      {"", true, 64, 0, 80, 640, 1500, false, false, 0},
      {"TT64 NG8", false, 208, 4, 120, 2130, 1000, false, false, 600},
      {"NG8 EN", false, 208, 1, 120, 2130, 1000, false, false, 600},
      {"12D", false, 64, 0, 120, 530, 750, false, false, 0},
      {"NG8-CM", true, 208, 4, 120, 2130, 5000, true, false, 600},
      {"NG8-CM V700", true, 208, 4, 120, 2130, 5000, true, true, 700},
      {"V700 NG8-CM", true, 208, 4, 120, 2130, 5000, true, true, 600},
      {"TT53 OLD", true, 53, 2, 120, 530, 750, false, false, 520},
      {"OLD TT53", true, 54, 2, 120, 530, 750, false, false, 520},
      {"TT64", true, 64, 0, 80, 640, 1500, false, false, 0},
      {"IM", true, 64, 2, 80, 640, 640, false, false, 0},
      {"ng2-cm el", true, 210, 4, 120, 530, 10000, true, false, 600},
      {"NG6-E", true, 206, 4, 120, 1600, 1550, false, false, 600},
      {"TT107CM", true, 107, 2, 120, 1066, 750, true, false, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CoderSettings s;
    EXPECT_EQ(ParseCoderParams(c.text, s), c.ok);
    EXPECT_EQ(s.model, c.model);
    EXPECT_EQ(s.modelClass, c.modelClass);
    EXPECT_EQ(s.dotsPerCmX, c.dotsPerCm);
    EXPECT_EQ(s.maxWidth, c.width);
    EXPECT_EQ(s.maxLength, c.length);
    EXPECT_EQ(s.continuousMotion, c.continuous);
    EXPECT_EQ(IsNewCommandSet(s), c.newSet);
    EXPECT_EQ(s.firmware, c.firmware);
  }
}

TEST(CoderSettings, ExtraFontsUnicodeFontsAndPadding) {
  CoderSettings s;
  ASSERT_TRUE(ParseCoderParams("EF08(My Font) ef07(x) EF51(x) U08 U07 U52 PAD DQ", s));
  ASSERT_NE(CoderFontRowFor(s, 107), nullptr);
  EXPECT_EQ(CoderFontRowFor(s, 107)->name, "My Font");
  EXPECT_EQ(CoderFontNumber(s, 107), 7);
  EXPECT_EQ(CoderFontRowFor(s, 106 + 1)->cellHeight, CoderFontRowFor(s, 103)->cellHeight);  // a copy of Arial's
  EXPECT_EQ(CoderFontRowFor(s, 150), nullptr);  // EF51 names no row
  EXPECT_EQ(s.fonts[6].name, "OCR-B");          // EF07 leaves the built-in row
  EXPECT_TRUE(CoderFontIsUnicode(s, 107));
  EXPECT_FALSE(CoderFontIsUnicode(s, 106));
  EXPECT_FALSE(CoderFontIsUnicode(s, 150));
  EXPECT_EQ(s.pad, '0');
  EXPECT_FALSE(s.padGiven);
  EXPECT_FALSE(s.quantityGiven);

  ASSERT_TRUE(ParseCoderParams("PAD32", s));
  EXPECT_EQ(s.pad, ' ');
  ASSERT_TRUE(ParseCoderParams("PAD0", s));
  EXPECT_EQ(s.pad, '\0');
  EXPECT_TRUE(s.padGiven);
}

TEST(CoderSettings, OptionWords) {
  CoderSettings s;
  ASSERT_TRUE(ParseCoderParams("H NH OE LF Q0 MF FBM W ND NS PW1000 H-3 PST DQ5", s));
  EXPECT_TRUE(s.headers && s.noHeaders && s.shortNumbers && s.continuousPrint && s.multipleFormats);
  EXPECT_TRUE(s.fastBitmap && s.spooler && s.noDelay && s.noRibbonCheck);
  EXPECT_FALSE(s.binary);
  EXPECT_EQ(s.printWidth, 1000);
  EXPECT_EQ(s.heat, -3);
  EXPECT_EQ(s.trigger, 'T');
  EXPECT_EQ(s.defaultQuantity, 5);
  EXPECT_TRUE(IsOutsidePrintWidth(s, 1001));
  EXPECT_FALSE(IsOutsidePrintWidth(s, 1000));
  ASSERT_TRUE(ParseCoderParams("", s));
  EXPECT_FALSE(IsOutsidePrintWidth(s, 100000));
}

TEST(CoderSettings, HeadersAndNumberWidthsByClass) {
  struct Case {
    const char* text;
    bool headers, wide;
  } cases[] = {{"TT64", false, false}, {"TT64 H", true, false}, {"NG8", true, true},
               {"NG8 NH", false, true}, {"NG8 OE", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CoderSettings s;
    ParseCoderParams(c.text, s);
    EXPECT_EQ(HeadersOn(s), c.headers);
    EXPECT_EQ(WideNumbers(s), c.wide);
  }
}

TEST(CoderSettings, ListedFontsByModel) {
  struct Case {
    const char* text;
    int last;
  } cases[] = {{"TT64", 102}, {"NG6", 150}, {"NG8", 150}, {"NG4-IM", 150}, {"NG2-IM", 150},
               {"TT85IM", 106}, {"NX2", 106}, {"TT53", 106}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CoderSettings s;
    ParseCoderParams(c.text, s);
    EXPECT_EQ(LastListedFont(s), c.last);
  }
}

}  // namespace
