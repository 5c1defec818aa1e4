// The driver's texts in the dialog languages against iconv's encoders, and the service
// panel's values and field checks.
#include <gtest/gtest.h>

#include <string>

#include "PrinterDrivers/drvautonics/RingService.h"
#include "PrinterDrivers/drvautonics/RingTexts.h"
#include "PrinterDrivers/drvautonics/tests/RingIconv.h"

namespace {

TEST(RingTexts, LanguagesAndTheirCodePages) {
  const char* traditional[] = {"標準", "熱轉", "熱感", "剝去", "剝離", "撕紙", "切刀", "貼附"};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(traditional[i]);
    EXPECT_EQ(RingLoadText(3000, 1000 + i), Iconv(traditional[i], "BIG5"));
  }
  // the rest of the traditional Chinese block is English
  EXPECT_EQ(RingLoadText(3000, 1008), "&Service");
  EXPECT_EQ(RingLoadText(3000, 1021), "Cannot open port");
  EXPECT_EQ(RingLoadText(1000, 1022), Iconv("測長が開始されました", "SHIFT_JIS"));
  EXPECT_EQ(RingLoadText(1000, 1081), Iconv("Shift JIS (日本語 - コードページ932)", "SHIFT_JIS"));
  EXPECT_EQ(RingLoadText(0, 1000), "Standard");
  EXPECT_EQ(RingLoadText(2000, 1092), "Default (OR)");
  EXPECT_EQ(RingLoadText(0, 1050), "");  // not in the table
  EXPECT_EQ(RingLoadTextW(3000, 1006), u"切刀");
  EXPECT_EQ(RingLanguageCodePage(0), 0u);
  EXPECT_EQ(RingLanguageCodePage(1000), 932u);
  EXPECT_EQ(RingLanguageCodePage(2000), 936u);
  EXPECT_EQ(RingLanguageCodePage(3000), 950u);
}

TEST(RingService, CalibrationFields) {
  struct Case {
    const char* text;
    bool valid;
    int tenths;
  } const lengths[] = {
      {"9.9", false, 0},  {"10.0", true, 100}, {"450", true, 4500}, {"900.0", true, 9000}, {"900.1", false, 0},
      {"12.5", true, 125}, {"", false, 0},      {"4a", false, 0},    {"-20", false, 0},     {"1.2.3", false, 0},
  };
  for (const Case& c : lengths) {
    SCOPED_TRACE(c.text);
    int tenths = -1;
    EXPECT_EQ(RingParseHpLength(c.text, &tenths), c.valid);
    if (c.valid) {
      EXPECT_EQ(tenths, c.tenths);
    }
  }
  int level = 99;
  EXPECT_TRUE(RingParseHpLevel("-15", &level));
  EXPECT_EQ(level, -15);
  EXPECT_TRUE(RingParseHpLevel("15", &level));
  EXPECT_FALSE(RingParseHpLevel("16", &level));
  EXPECT_FALSE(RingParseHpLevel("1x", &level));
  EXPECT_FALSE(RingParseHpLevel("", &level));
}

TEST(RingService, PanelValues) {
  RingServiceRecord r;
  r.hpLevel = 20;  // out of range: shown as 0
  r.hpLength = 50;
  r.speed = 3, r.parity = 2, r.dataLength = 2, r.stopBits = 2, r.control = 2, r.labelType = 2, r.labelSkip = 0;
  const RingServiceTexts t = RingServiceValues(0, r);
  EXPECT_EQ(t.level, "0");
  EXPECT_EQ(t.length, "10.0");
  EXPECT_EQ(t.line, "19200,Even,7,2");
  EXPECT_EQ(t.handshake, "Xon/Xoff");
  EXPECT_EQ(t.labelType, "Continuous");
  EXPECT_EQ(t.labelSkip, "No");
  EXPECT_EQ(r.hpLevel, 0);
  EXPECT_EQ(r.hpLength, 100);
  RingServiceRecord d;
  const RingServiceTexts j = RingServiceValues(1000, d);
  EXPECT_EQ(j.line, "9600," + Iconv("無し", "SHIFT_JIS") + ",8,1");
  EXPECT_EQ(j.labelType, Iconv("ダイカット", "SHIFT_JIS"));
}

}  // namespace
