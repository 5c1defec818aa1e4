// The option words of the printer set-up and the models they choose.
#include <gtest/gtest.h>

#include <string>

#include "PrinterDrivers/drvfgl/FglModels.h"

namespace fgloptionstest {

TEST(FglOptionsTest, WordsOfTheOptionText) {
  struct Case {
    const char* text;
    int model, dotsPer100, maxWidth, maxHeight, graphics, cardType;
    bool noSpooler, magBoth, magAsciiOnly;
  } cases[] = {
      {"Lemur-300 g-pcx nspl m-asc w3", 3, 120, 1019, 1016 * 120 / 100, kFglPcx, 2, true, false, true},
      {"lemur-300", 2, 80, 851, 825 * 80 / 100, kFglBinary, 2, false, true, false},
      {"", 2, 80, 851, 660, kFglBinary, 2, false, true, false},
      {"CT7", 2, 80, 851, 660, kFglBinary, 2, false, true, false},
      {"CT0", 2, 80, 851, 660, kFglBinary, 2, false, true, false},
      {"ct4", 2, 80, 851, 660, kFglBinary, 4, false, true, false},
      {"ct45x G-HEX m-hex", 2, 80, 851, 660, kFglHex, 4, false, false, false},
      {"FGL44 w2", 0, 120, 1019, 574, kFglBinary, 2, false, true, false},
      {"Lemur-X-203 w3", 8, 80, 851, 508 * 80 / 100, kFglBinary, 2, false, true, false},
      {"Lemur-600 w2 g-bin =x", 4, 240, 2038, 508 * 240 / 100, kFglBinary, 2, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const FglOptions o = ParseFglOptions(c.text);
    EXPECT_EQ(o.model.index, c.model);
    EXPECT_EQ(o.model.dotsPer100, c.dotsPer100);
    EXPECT_EQ(o.model.maxWidth, c.maxWidth);
    EXPECT_EQ(o.model.maxHeight, c.maxHeight);
    EXPECT_EQ(o.graphicsMode, c.graphics);
    EXPECT_EQ(o.cardType, c.cardType);
    EXPECT_EQ(o.noSpooler, c.noSpooler);
    EXPECT_EQ(o.magBoth, c.magBoth);
    EXPECT_EQ(o.magAsciiOnly, c.magAsciiOnly);
  }
}

TEST(FglOptionsTest, EncoderWords) {
  const FglOptions o = ParseFglOptions("m rf rfs rfa ls2 nmc");
  EXPECT_TRUE(o.magEncoder);
  EXPECT_TRUE(o.rfidEncoder);
  EXPECT_TRUE(o.smartBoard);
  EXPECT_TRUE(o.printerSendsCardType);
  EXPECT_EQ(o.lockSystem, 2);
  EXPECT_TRUE(o.noMagConfig);
}

TEST(FglOptionsTest, FontCells) {
  EXPECT_EQ(FglCellOf(110, 302, 351).width, 20);
  EXPECT_EQ(FglCellOf(110, 302, 351).height, 18);
  EXPECT_EQ(FglCellOf(5, 301, 351).width, 6);  // not a printer font: the first row
  EXPECT_EQ(FglFontOf(113).fglFont, 6);
}

}  // namespace fgloptionstest
