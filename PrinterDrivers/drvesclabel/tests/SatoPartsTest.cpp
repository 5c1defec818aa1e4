// The Sato driver's pieces on a session of their own: the parameter words, the fonts and
// sizes the designer lays out with, and the UPC-E check digit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "PrinterDrivers/drvesclabel/SatoDriver.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "testsupport/TempFolder.h"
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
  PrnWord step[8] = {0, 106, 16414, 16414, 0, ToPrnWord(&size), ToPrnWord("0"), 400};
  ASSERT_EQ(SatoFieldCharStep(&standard.s.base, step), 1);
  EXPECT_EQ(size.x, DotsToActual(30, &standard.s.base));
  // EAN-13, narrow 3, ratio code 200, 8 dots/mm: 95 x 375 / 100 = 356, 356 x 200 / 203 = 351
  EXPECT_EQ(SatoBarcodeUnits(SelectedSatoModel(&standard.s.base), bartype::Ean13, 200, 303, "123456789012",
                             &standard.s.base),
            351);
}

// The advances of the characters of a face as Pillow reads them (FreeType underneath), at
// the face's own units: each over the widest printable character times `cell` plus 5 ("cell"),
// or over the advance of "0" ("zero"), summed; -1 when Python fails.
double PillowSum(const char* face, const char* kind, double cell, const std::string& utf8) {
  const std::string script =
      "import sys\nfrom PIL import ImageFont\n"
      "f=ImageFont.truetype(sys.argv[1],2048)\n"
      "w=max(f.getlength(chr(c)) for c in range(32,127))\nz=f.getlength('0')\n"
      "cell=float(sys.argv[3])\n"
      "print(sum(f.getlength(ch)/w*cell+5 if sys.argv[2]=='cell' else f.getlength(ch)/z for ch in sys.argv[4]))\n";
  int status = -1;
  const std::string out = testsupport::RunCommand("/usr/bin/python3 -c " + testsupport::ShellQuote(script) + " " +
                                                      testsupport::ShellQuote(std::string("/usr/share/fonts/truetype/liberation/") + face) +
                                                      " " + kind + " " + std::to_string(cell) + " " + testsupport::ShellQuote(utf8),
                                                  &status);
  return status == 0 ? std::stod(out) : -1;
}

// The proportional fonts measured character by character, as the faces that stand in for the
// printer's fonts are wide.
TEST(SatoParts, ProportionalFontsStepByTheirCharactersWidths) {
  struct Case {
    const char* model;
    int font, hCode, spacingCode;
    const char* text;  // Windows-1252
    const char* utf8;
    const char* face;
    const char* kind;
    double cell;
  } cases[] = {
      {"CX200", 107, 301, 405, "Width 1", "Width 1", "LiberationSans-Regular.ttf", "cell", 21},
      {"CX200", 108, 302, 400, "iiii", "iiii", "LiberationSans-Regular.ttf", "cell", 24},
      {"CX200", 111, 301, 408, "MW@", "MW@", "LiberationSans-Bold.ttf", "cell", 48},
      {"CX200", 112, 301, 405, "Lot \xC5", "Lot \u00C5", "LiberationSans-Bold.ttf", "cell", 48},
      {"M5900", 100, 301, 405, "Serif text", "Serif text", "LiberationSerif-Regular.ttf", "cell", 17},
      {"M5900", 101, 302, 405, "Sans", "Sans", "LiberationSans-Bold.ttf", "cell", 17},
      {"M5900", 102, 301, 405, "12:30", "12:30", "LiberationSans-Bold.ttf", "cell", 24},
      {"M5900", 117, 301, 405, "WB", "WB", "LiberationSans-Bold.ttf", "cell", 48},
      {"M5900", 118, 301, 405, "wl", "wl", "LiberationSans-Regular.ttf", "cell", 48},
      // vector fonts: the horizontal size is the width of "0"
      {"CL408", 106, 16414, 400, "Vector 0", "Vector 0", "LiberationSans-Bold.ttf", "zero", 0},
      {"CL408", 114, 16444, 402, "Italic", "Italic", "LiberationSans-BoldItalic.ttf", "zero", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.font) + " " + c.text);
    PartsSession p;
    p.Words(c.model);
    const double sum = PillowSum(c.face, c.kind, c.cell, c.utf8);
    ASSERT_GT(sum, 0);
    const int n = int(std::strlen(c.text)), spacing = c.spacingCode - 400;
    const bool cell = std::string(c.kind) == "cell";
    double dots = 0;
    if (cell) {
      dots = sum * (c.hCode - 300) + (spacing - 5) * (n - 1);
    } else {
      const int size = c.hCode & ~kScalableBit;
      dots = sum * size * 80 / SelectedSatoModel(&p.s.base).factor + spacing * (n - 1);
    }
    POINT size{};
    PrnWord step[8] = {0, PrnWord(c.font), PrnWord(c.hCode), 351, 0, ToPrnWord(&size), ToPrnWord(c.text),
                       PrnWord(c.spacingCode)};
    ASSERT_EQ(SatoFieldCharStep(&p.s.base, step), 1);
    // the tables round each character to a tenth of a dot, the vector ones to a 29th of the size
    const int slack = cell ? n * (c.hCode - 300) / 10 : n * (c.hCode & ~kScalableBit) / 58;
    const int near = DotsToActual(1 + slack, &p.s.base);
    EXPECT_NEAR(size.x, DotsToActual(int(dots + 0.5), &p.s.base), near);
  }
}

// With the old scaling a vector text is measured with the screen font, each character alone.
TEST(SatoParts, OldScalingMeasuresWithTheScreenFont) {
  PartsSession p;
  p.Words("CL408 old");
  ASSERT_TRUE(p.z.oldScaling);
  auto step = [&](const char* text, int spacingCode = 400) {
    POINT size{};
    PrnWord a[8] = {0, 106, 16444, 16444, 0, ToPrnWord(&size), ToPrnWord(text), PrnWord(spacingCode)};
    EXPECT_EQ(SatoFieldCharStep(&p.s.base, a), 1);
    return size;
  };
  const POINT w = step("W"), i = step("i"), wide = step("WWW"), spaced = step("WWW", 404), two = step("W\rW");
  EXPECT_GT(w.x, 2 * i.x);  // proportional, as the face is
  EXPECT_NEAR(wide.x, 3 * w.x, DotsToActual(2, &p.s.base));
  EXPECT_NEAR(spaced.x - wide.x, DotsToActual(8, &p.s.base), 1);
  EXPECT_EQ(two.y, 2 * w.y);
  // the line at least 24 dots high, at most the model's largest vector size
  EXPECT_GE(w.y, DotsToActual(24, &p.s.base));
  EXPECT_LE(w.y, DotsToActual(SelectedSatoModel(&p.s.base).largestVector, &p.s.base));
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
