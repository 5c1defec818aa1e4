// The Sato driver's pieces on a session of their own: the parameter words, the fonts and
// sizes the designer lays out with, and the UPC-E check digit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "PrinterDrivers/drvesclabel/SatoDriver.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "testsupport/zint/ZintReference.h"

namespace {

struct PartsSession {
  PartsSession() {
    s.tp = &tp;
    s.driver = &z;
    s.base.factor = 80;
  }
  void Words(const char* text) {
    ParameterWordPolicy policy;
    policy.exactOnly = {};
    RunParameterWords(text, kSatoKeywords, policy, SatoWordHooks(), &s.base);
  }
  TextPrinterState tp;
  SatoState z;
  TextPrinterSession s{};
};

TEST(SatoParts, ParameterWords) {
  struct Case {
    const char* words;
    const char* model;
    bool clear, clearWithDelay;
    int clearDelay, labelDelay, xAdjust;
    bool eModel;
  } cases[] = {
      {"CL408 mc1500", "CL408", true, true, 1500, 0, 0, false},
      {"CL408 mc1000", "CL408", true, true, 1000, 0, 0, false},  // through "mc", as mc3000 is
      {"CL408 mc3000", "CL408", true, true, 3000, 0, 0, false},
      {"CL408 mc", "CL408", true, false, 0, 0, 0, false},
      {"CL408 D5", "CL408", false, false, 0, 5000, 0, false},
      {"CL408 d5", "CL408", false, false, 0, 5000, 0, false},
      {"CL408 d2", "CL408", false, false, 0, 2000, 0, false},
      {"CL408 x-15", "CL408", false, false, 0, 0, -12, false},  // tenths of a millimetre to 8 dots/mm
      {"CL408e", "CL408e", false, false, 0, 0, 0, true},        // a kind 1 model is an E model by itself
      {"CL408 e", "CL408", false, false, 0, 0, 0, true},
      {"CL408 GT424e WS212", "WS212", false, false, 0, 0, 0, true},  // the last model word
      {"nv x10", "4600", false, false, 0, 0, 8, false},              // no model word: the first model
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    PartsSession p;
    p.Words(c.words);
    EXPECT_STREQ(SelectedSatoModel(&p.s.base).name, c.model);
    EXPECT_EQ(p.z.clearBeforeFormat, c.clear);
    EXPECT_EQ(p.z.clearWithDelay, c.clearWithDelay);
    EXPECT_EQ(p.z.clearDelay, c.clearDelay);
    EXPECT_EQ(p.z.delayBetweenLabels, c.labelDelay != 0);
    EXPECT_EQ(p.z.labelDelay, c.labelDelay);
    EXPECT_EQ(p.z.xAdjust, c.xAdjust);
    EXPECT_EQ(p.z.eModel, c.eModel);
  }
}

TEST(SatoParts, ModelTableFollowsTheKeywordTable) {
  ASSERT_EQ(SatoModels().size(), 70u);
  for (std::size_t i = 0; i < SatoModels().size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(std::string("__") + SatoModels()[i].name, kSatoKeywords[i]);
  }
}

TEST(SatoParts, FontsAndSizes) {
  PartsSession standard;
  standard.Words("CL408");
  char name[64] = {};
  PrnWord args[2] = {ToPrnWord(name), 0};
  EXPECT_EQ(SatoEnumFonts(&standard.s.base, args), 100);
  EXPECT_STREQ(name, "U - smallest");
  args[1] = 119;
  EXPECT_EQ(SatoEnumFonts(&standard.s.base, args), 0);
  EXPECT_TRUE(SatoIsVectorFont(SelectedSatoModel(&standard.s.base), 110));
  PartsSession cx;
  cx.Words("CX200");
  EXPECT_FALSE(SatoIsVectorFont(SelectedSatoModel(&cx.s.base), 110));
  EXPECT_EQ(SatoSizeCode(1200), 17383);
  EXPECT_EQ(SatoSizeCode(16414), 16414);
  // a scalable width of 30 dots: one character of a vector font is 30 dots wide
  POINT size{};
  PrnWord step[8] = {0, 106, 16414, 16414, 0, ToPrnWord(&size), ToPrnWord("W"), 400};
  ASSERT_EQ(SatoFieldCharStep(&standard.s.base, step), 1);
  EXPECT_EQ(size.x, DotsToActual(30, &standard.s.base));
  // EAN-13, narrow 3, ratio code 200, 8 dots/mm: 95 x 375 / 100 = 356, 356 x 200 / 203 = 351
  EXPECT_EQ(SatoBarcodeUnits(SelectedSatoModel(&standard.s.base), bartype::Ean13, 200, 303, "123456789012",
                             &standard.s.base),
            351);
}

TEST(SatoParts, UpcECheckDigitAsZintComputesIt) {
  for (const char* number : {"0123456", "0654321", "1234565", "0012345", "0999994", "1000152"}) {
    SCOPED_TRACE(number);
    testsupport::ZintOptions options;
    options.symbology = 37;  // UPC-E
    const testsupport::ZintSymbol z = testsupport::EncodeWithZint(options, number);
    ASSERT_TRUE(z.Ok()) << z.error;
    // zint's text: the number system, the six digits and the check digit
    ASSERT_GE(z.text.size(), 8u) << z.text;
    EXPECT_EQ(UpcECheckDigit(number), z.text[7] - '0') << z.text;
  }
}

}  // namespace
