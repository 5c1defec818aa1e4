// What the designer learns from the Fingerprint driver about printer texts and barcodes,
// asked through the engine's driver host: text sizes judged by Pillow reading the faces that
// stand in for the printer's fonts, the screen fonts of the view, barcode sizes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "PrinterDrivers/framework/OldBarcodeRecord.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "platform/WinMath.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/driver/DriverFileTest.h"
#include "testsupport/driver/ScreenFontOf.h"

namespace {

constexpr int kMetricsDotsPerCm = 80;  // PM43_8

// The advances of a text's characters in a face as Pillow reads them (FreeType underneath),
// over the em times `em`, summed; -1 when Python fails.
double PillowEmSum(const std::string& face, double em, const std::string& utf8) {
  const std::string script =
      "import sys\nfrom PIL import ImageFont\n"
      "f=ImageFont.truetype(sys.argv[1],2048)\n"
      "print(sum(f.getlength(ch)/2048*float(sys.argv[2]) for ch in sys.argv[3]))\n";
  int status = -1;
  const std::string out = testsupport::RunCommand("/usr/bin/python3 -c " + testsupport::ShellQuote(script) + " " +
                                                      testsupport::ShellQuote(face) + " " + std::to_string(em) +
                                                      " " + testsupport::ShellQuote(utf8),
                                                  &status);
  return status == 0 ? std::stod(out) : -1;
}

int MetricUnits(int dots) { return plat::MulDiv(dots, 100, kMetricsDotsPerCm); }

class FingerprintMetricsTest : public testsupport::DriverFileTest {
 public:
  FingerprintMetricsTest() : DriverFileTest(u"DrvIntermec", "out.prn") {}
  // the module beside its ini file, in the test's folder
  void SetUp() override {
    std::filesystem::copy_file(std::filesystem::path(testsupport::BinDir()) / "DrvIntermec.d32", folder.path() / "DrvIntermec.d32");
    std::ofstream(folder.path() / "fonts.ini")
        << "[Fonts]\nFont1=\"Label Sans\",LS,\"DejaVu Sans\"\nFont2=OCRB10,OB,Arial\n";
    label.printer.SetDriverFolder(folder.path());
    ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvIntermec", nullptr), 1);
    Params(u"PM43_8 #ffonts.ini");
  }
  POINT Step(int font, const char16_t* text, int sizeCode, int style = 0) {
    POINT out{-1, -1};
    label.printer.IO_FieldCharStep(0, font, 301, 351, style, &out, text, sizeCode);
    return out;
  }
  LOGFONTW Font(int font, int style, int rotation, int sizeCode = 400) {
    return testsupport::ScreenFontOf(label.printer, font, 301, 351, style, rotation, sizeCode);
  }
  static std::u16string Face(const LOGFONTW& lf) { return testsupport::FaceOf(lf); }
};

// The resident fonts with a table measure as wide as their stand-in faces; the line height
// follows the font's height factor.
TEST_F(FingerprintMetricsTest, TableFontsAreAsWideAsTheirFaces) {
  const std::string lib = "/usr/share/fonts/truetype/liberation/", urw = "/usr/share/fonts/opentype/urw-base35/";
  struct Case {
    int font, sizeCode;
    const char16_t* text;
    const char* utf8;
    std::string face;
    int heightTenths;
  } cases[] = {
      {129, 400, u"Schoolbook", "Schoolbook", urw + "C059-Roman.otf", 300},
      {130, 410, u"Dutch WWW", "Dutch WWW", lib + "LiberationSerif-Regular.ttf", 300},
      {131, 400, u"iiii MMMM", "iiii MMMM", lib + "LiberationSerif-Bold.ttf", 275},
      {132, 422, u"Futura", "Futura", urw + "URWGothic-Book.otf", 300},
      {134, 400, u"Mono ii", "Mono ii", lib + "LiberationMono-Regular.ttf", 300},
      {136, 400, u"OCR-A 1", "OCR-A 1", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", 275},
      {139, 400, u"\u00C5se Lot 7", "\u00C5se Lot 7", lib + "LiberationSans-Regular.ttf", 325},
      {140, 430, u"Bold %$#", "Bold %$#", lib + "LiberationSans-Bold.ttf", 325},
      {141, 400, u"Condensed", "Condensed", lib + "LiberationSansNarrow-Bold.ttf", 325},
      {142, 400, u"!#%", "!#%", urw + "D050000L.otf", 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.font) + " " + c.utf8);
    const double em = 40.0 * (c.sizeCode == 400 ? 12 : c.sizeCode - 398) / 12;
    const double dots = PillowEmSum(c.face, em, c.utf8);
    ASSERT_GT(dots, 0);
    const POINT size = Step(c.font, c.text, c.sizeCode);
    // each character's width is a whole dot at 12 points, then cut to whole dots
    const int n = int(std::u16string(c.text).size());
    EXPECT_NEAR(size.x, MetricUnits(int(dots + 0.5)), MetricUnits(n + 1) * em / 40 + 1);
    const int points = c.sizeCode == 400 ? 12 : c.sizeCode - 398;
    EXPECT_EQ(size.y, MetricUnits(2 + 13 * c.heightTenths * points / 1200));
  }
}

// Fixed-pitch fonts step 20.8 or 25 dots a character at 12 points; font 143 measures 95 %
// of its summed width; lines at CR and LF give the widest and the heights summed.
TEST_F(FingerprintMetricsTest, FixedPitchCondensedAndLines) {
  EXPECT_EQ(Step(133, u"ABCDE", 400).x, MetricUnits(5 * 20));
  EXPECT_EQ(Step(133, u"ABCDE", 400).y, MetricUnits(46));  // 36 x 1.3
  EXPECT_EQ(Step(138, u"ABCD", 400).x, MetricUnits(4 * 25));
  EXPECT_EQ(Step(133, u"ABCDE", 422).x, MetricUnits(5 * 41));  // 20.8 x 2, cut to whole dots
  const double wide = PillowEmSum("/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Regular.ttf", 40,
                                  "Extra condensed");
  EXPECT_NEAR(Step(143, u"Extra condensed", 400).x, MetricUnits(int(wide * 0.95)), MetricUnits(16));
  const POINT one = Step(139, u"Lot", 400), two = Step(139, u"Lot\r\n\r\nLot 2", 400);
  EXPECT_EQ(two.y, 2 * one.y);
  EXPECT_GT(two.x, one.x);
  // a style that adds a dot to every character
  EXPECT_EQ(Step(133, u"ABCDE", 400, 4352).x, MetricUnits(5 * 21));
}

// The [Fonts] fonts: one named as an OCR font takes the OCR-B table, another is measured with
// its screen face.
TEST_F(FingerprintMetricsTest, IniFontsMeasure) {
  const double ocr = PillowEmSum("/usr/share/fonts/opentype/urw-base35/NimbusMonoPS-Regular.otf", 40, "OCR 12");
  EXPECT_NEAR(Step(160, u"OCR 12", 400).x, MetricUnits(int(ocr + 0.5)), MetricUnits(2));
  const double screen = PillowEmSum("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 40, "Label");
  const POINT size = Step(159, u"Label", 400);
  EXPECT_NEAR(size.x, MetricUnits(int(screen + 0.5)), MetricUnits(6));
  EXPECT_GT(size.y, MetricUnits(30));
}

TEST_F(FingerprintMetricsTest, ScreenFontsOfThePrinterFonts) {
  struct Case {
    int font, style, rotation, sizeCode;
    const char16_t* face;
    int height, width, weight, escapement;
    bool italic, underline;
  } cases[] = {
      {139, 0, 0, 400, u"Arial", -40, 40, FW_NORMAL, 0, false, false},
      {140, 0, 1, 400, u"Arial", -40, 40, FW_BOLD, 2700, false, false},
      {130, 0x1002 | 0x1004 | 0x1008, 2, 420, u"Arial", -40, 40, FW_BOLD, 1800, true, true},
      {159, 0, 3, 424, u"DejaVu Sans", -86, 0, FW_NORMAL, 900, false, false},  // 26 points
      {7, 0, 0, 400, u"Arial", -40, 40, FW_NORMAL, 0, false, false},           // the default font
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font);
    const LOGFONTW lf = Font(c.font, c.style, c.rotation, c.sizeCode);
    EXPECT_EQ(Face(lf), c.face);
    EXPECT_EQ(lf.lfHeight, c.height);
    EXPECT_EQ(lf.lfWidth, c.width);
    EXPECT_EQ(lf.lfWeight, c.weight);
    EXPECT_EQ(lf.lfEscapement, c.escapement);
    EXPECT_EQ(bool(lf.lfItalic), c.italic);
    EXPECT_EQ(bool(lf.lfUnderline), c.underline);
  }
  Params(u"AutoL4TT");
  EXPECT_EQ(Face(Font(145, 0, 0)), u"Courier New");
  EXPECT_EQ(Face(Font(146, 0, 0)), u"Times New Roman");
}

TEST_F(FingerprintMetricsTest, BarcodeSizes) {
  // the readable line: "1" in font 139 at 10 points for narrow 2 at 8 dots/mm: 2 + 42 x 10 / 12
  EXPECT_EQ(label.printer.IO_GetBarCodeHeight(100, 302, 1), 100 + MetricUnits(2 + 13 * 325 * 10 / 1200));
  EXPECT_EQ(label.printer.IO_GetBarCodeHeight(100, 302, 0), 100);
  // EAN-13's guard bars reach five narrow bars lower
  tagOLD_LABEL_BARCODE record{};
  record.barType = bartype::Ean13;
  Function(subcode::BarcodeRecord, reinterpret_cast<PrnWord>(&record));
  EXPECT_EQ(label.printer.IO_GetBarCodeHeight(100, 303, 0), 100 + MetricUnits(15));
  record.barType = bartype::Code39;
  Function(subcode::BarcodeRecord, reinterpret_cast<PrnWord>(&record));
  EXPECT_EQ(label.printer.IO_GetBarCodeHeight(100, 303, 0), 100);
  // the engine measures the symbol in dots, at the ratio of the code; the driver gives label units
  EXPECT_EQ(label.printer.IO_GetBarCodeWidth(bartype::Code39, 201, 302, 0, u"ABCD"), MetricUnits(4 * 2));
  ASSERT_EQ(label.lengthAsked.size(), 5u);
  EXPECT_EQ(label.lengthAsked[2], 25);
  label.printer.IO_GetBarCodeWidth(bartype::Code39, 202, 302, 0, u"ABCD");
  EXPECT_EQ(label.lengthAsked[2], 20);
  label.printer.IO_GetBarCodeWidth(bartype::Code39, 200, 302, 0, u"ABCD");
  EXPECT_EQ(label.lengthAsked[2], 30);
}

}  // namespace
