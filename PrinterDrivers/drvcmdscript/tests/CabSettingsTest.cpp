// The parameter words, the options page's rules, the speed steps and the content forms, as
// the driver answers them.
#include <gtest/gtest.h>

#include <string>

#include "PrinterDrivers/drvcmdscript/CabContent.h"
#include "PrinterDrivers/drvcmdscript/CabModels.h"
#include "PrinterDrivers/drvcmdscript/CabSettings.h"

namespace cabsettingstest {

TEST(CabSettings, ParameterWords) {
  struct Case {
    const char* text;
    const char* model;
    bool optimize, singleImage, perforate;
    int perforation, xAdjust, yAdjust;
  } cases[] = {
      {"", "A3/300", false, false, false, -1, 0, 0},
      {"PX4-300 v gm xb -15 yb 20", "PX4-300", true, true, false, -1, -15, 20},
      {"px4-300 V GM xb-15 yb20", "PX4-300", true, true, false, -1, -15, 20},
      {"A3/300 pet 12", "A3/300", false, false, true, 12, 0, 0},
      {"A3/300 pe", "A3/300", false, false, true, -1, 0, 0},
      {"A3/300 xb 12a", "A3/300", false, false, false, -1, 0, 0},
      {"A3/300 v nv", "A3/300", false, false, false, -1, 0, 0},
      {"XD4 unknown", "XD4", false, false, false, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CabSettings s;
    ParseCabParams(c.text, s);
    EXPECT_STREQ(s.Model().name, c.model);
    EXPECT_EQ(s.optimize, c.optimize);
    EXPECT_EQ(s.singleImage, c.singleImage);
    EXPECT_EQ(s.perforate, c.perforate);
    EXPECT_EQ(s.perforation, c.perforation);
    EXPECT_EQ(s.xAdjust, c.xAdjust);
    EXPECT_EQ(s.yAdjust, c.yAdjust);
  }
  CabSettings s;
  ParseCabParams("", s);
  EXPECT_EQ(s.Model().factor, 118);
  EXPECT_EQ(s.Model().maxWidth, 1084);
  EXPECT_EQ(s.Model().maxLength, 10000);
}

TEST(CabSettings, OptionWordsNameEveryModel) {
  const char* const* words = CabOptionWords();
  int models = 0, options = 0;
  for (; **words; ++words) (std::string(*words).starts_with("__") ? models : options)++;
  EXPECT_EQ(models, int(CabModels().size()));
  EXPECT_EQ(std::string(CabOptionWords()[0]), "__a2+300");
  EXPECT_EQ(options, 9);
}

TEST(CabSettings, OptionsPage) {
  EXPECT_EQ(CabHostText(""), "nv");
  const CabPageValues plain = CabShowValues("A3/300", "");
  EXPECT_FALSE(plain.optimize);
  EXPECT_FALSE(plain.singleImage);
  EXPECT_FALSE(plain.singleImageFixed);
  EXPECT_EQ(CabComposeValues(plain), "nv");
  // a two-sided model: single image and keep height checked and fixed whatever the text says
  const CabPageValues xd4 = CabShowValues("XD4", "v");
  EXPECT_TRUE(xd4.singleImage && xd4.singleImageFixed && xd4.keepHeight && xd4.keepHeightFixed);
  const CabPageValues adjusted = CabShowValues("PX4-300", "v gm xb -15 yb 20 sb pe klh");
  EXPECT_EQ(adjusted.xAdjust, 15);
  EXPECT_TRUE(adjusted.xNegative);
  EXPECT_EQ(adjusted.yAdjust, 20);
  EXPECT_FALSE(adjusted.yNegative);
  EXPECT_EQ(CabComposeValues(adjusted), "v gm pe klh xb-15 yb20 sb");
  // the composed text reads back to the same page
  const CabPageValues again = CabShowValues("PX4-300", CabComposeValues(adjusted));
  EXPECT_EQ(CabComposeValues(again), CabComposeValues(adjusted));
}

TEST(CabSettings, SpeedSteps) {
  EXPECT_EQ(CabIndexOfSpeed(110), 0);
  EXPECT_EQ(CabSpeedOfIndex(15), 300);
  EXPECT_EQ(CabSpeedOfIndex(4), 100);
  EXPECT_EQ(CabIndexOfSpeed(125), 5);
}

TEST(CabContent, DataThatWouldActAsCommandsIsRefused) {
  struct Case {
    std::string data;
    bool safe;
  } cases[] = {
      {"Plain text 123", true}, {"a;b", false}, {"line\r\nA 99", false},
      {"[DAY02]", false},       {std::string("a\0b", 3), false}, {"<<dDD>>", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    EXPECT_EQ(CabDataSafe(c.data), c.safe);
  }
}

TEST(CabContent, Gs1KeepsItsSeparators) {
  const std::string data = "\xAA" "10ABC\xAA" "3710";
  EXPECT_EQ(CabGs1Content(data), "10ABC\x1D" "3710");
  EXPECT_EQ(CabGs1Content("\xAA" "0104012345678901"), "0104012345678901");
}

TEST(CabContent, CounterPlaceholderOverTheMarkedDigits) {
  EXPECT_EQ(CabCounterContent("No. 007", "XXXX^^^", 1, 1), "No. [SER:7,1,1][D:3,0]");
  EXPECT_EQ(CabCounterContent("No. 007", "XXXXXXX", 1, 1), "No. 007");
  EXPECT_EQ(CabCounterContent("-12", "^^^", 2, 5), "[SER:-12,5,2][D:3,0]");
}

TEST(CabContent, DatePlaceholders) {
  struct Case {
    const char* content;
    const char* placeholders;  // null: not converted
  } cases[] = {
      {"<<dDD+5.MM>>", "[DAY02:+05,+00,+00].[MONTH02:+05,+00,+00]"},
      {"<<dDD.MM.YYYY>>", "[DAY02].[MONTH02].[YYYY]"},
      {"Made <<dYY>>", "Made [YY]"},
      {"<<dhh:mm>>", "[H024]:[MIN]"},
      {"<<dhh+1:mm>>", nullptr},      // a time with an offset: the engine's
      {"<<dDD+5.MM+1>>", nullptr},    // two offsets
      {"<<dDD-5>>", nullptr},         // a negative offset
      {"<<dNN>>", nullptr},           // a kind without a placeholder
      {"no escape", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    const std::optional<std::string> p = CabDatePlaceholders(c.content);
    if (c.placeholders) {
      ASSERT_TRUE(p.has_value());
      EXPECT_EQ(*p, c.placeholders);
    } else {
      EXPECT_FALSE(p.has_value());
    }
  }
}

}  // namespace cabsettingstest
