// The font page on a label bound to the ZPL driver: the driver's own fonts are offered, and
// a field set to one of them prints with that font's command to a loopback printer; an
// independent ZPL interpreter draws the stream and tesseract reads the text back.
#include <gtest/gtest.h>

#include <regex>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/core/util/FixedText.h"
#include "testsupport/driver/DriverLabel.h"
#include "testsupport/driver/LoopbackPrint.h"
#include "testsupport/zpl/ZplRender.h"
// Qt last: its "slots" keyword would stand in the driver host's way.
#include "designer/fieldpages/font/tests/FontPageFixture.h"
#include "engine/fields/tests/TextOcr.h"

namespace {

using namespace designer::fontctl;
using fonttest::Fixture;
using fonttest::Sheet;

TEST(FontPageZpl, PrinterFontChosenOnThePagePrintsWithItsCommand) {
  Fixture f;
  testsupport::DriverLabel zpl(u"DrvZpl");
  ASSERT_TRUE(zpl.loaded);
  CLabel& label = *zpl.label;
  auto* field = new CFldText(&label);
  field->SetFieldName(u"Batch");
  field->SetFieldContent(u"BATCH 42", nullptr);
  field->Record().box = RECT{100, 80, 700, 180};
  fixedtext::Store(field->Text().ttFontName, u"Liberation Sans");
  field->Text().sizeHeight = 0x4000 | 70;
  label.AddFieldEx(field, 0, 0);

  f.Edit(*field, [&](Sheet& s) {
    ASSERT_TRUE(s.Shows(kUsePrinterFonts));
    s.Click(kUsePrinterFonts);
    const QStringList fonts = s.Items(kFaceList);
    for (const char* name : {"A - 9x5", "B - Uppercase", "C - 18x10", "D - 18x10", "G - 60x40", "Vector font"})
      EXPECT_TRUE(fonts.contains(name)) << name << " in " << fonts.join(", ").toStdString();
    s.Choose(kFaceList, "D - 18x10");
    s.C<QComboBox>(kHeight)->setCurrentText("2");
    s.C<QComboBox>(kWidth)->setCurrentText("2");
    Fixture::Ok(s);
  });
  ASSERT_EQ(field->Text().fontId, 103);
  EXPECT_EQ(field->Text().sizeHeight, 352);
  EXPECT_EQ(field->Text().sizeWidth, 302);

  const int dotsPerMm = zpl.DotsPerMm();
  ASSERT_GT(dotsPerMm, 0);
  zpl.host.printer.IO_GetPrinterName(PrnWord(60 * dotsPerMm) | (PrnWord(100 * dotsPerMm) << 16), subcode::PaperSize, 0);
  const testsupport::LoopbackPrint printed = testsupport::PrintLabelToLoopback(zpl.host.printer, [&] {
    RECT rect = field->PrinterRectangle();
    return field->Print(nullptr, &rect, 0) == 1;
  });
  ASSERT_TRUE(printed.ok) << printed.error;
  const std::string& stream = printed.stream;
  ASSERT_NE(stream.find("^XZ"), std::string::npos) << stream;
  // the font's command: ^A, the font letter D, the orientation, height and width in dots
  const std::regex command(R"(\^FO(\d+),(\d+)\^AD([NRIB]),(\d+),(\d+)\^FDBATCH 42)");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(stream, m, command)) << stream.substr(0, 2000);
  const testsupport::ZplRendering r = testsupport::RenderZpl(stream, 100, 60, dotsPerMm);
  ASSERT_TRUE(r.ok) << r.error;
  const RECT a = field->PrinterRectangle();
  const int x = std::stoi(m[1]), y = std::stoi(m[2]);
  EXPECT_EQ(texttest::Ocr(texttest::GreyCrop(r.image, x - 4, y - 4, a.right - a.left + 8, a.bottom - a.top + 8)), "BATCH 42");
}

}  // namespace
