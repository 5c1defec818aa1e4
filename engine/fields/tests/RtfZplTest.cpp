// A rich-text field printed through the ZPL driver to a loopback printer: the field goes as
// one picture (^GFA) at its box, and the stream drawn by an independent ZPL interpreter
// reads back with tesseract inside that box.
#include <gtest/gtest.h>

#include <regex>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/fields/FldRtfText.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/PrinterBinding.h"
#include "testsupport/driver/LoopbackPrint.h"
#include "testsupport/driver/DriverLabel.h"
#include "testsupport/driver/TestPrinterLabel.h"
#include "testsupport/host/RecordingHost.h"
#include "testsupport/zpl/ZplRender.h"
#include "testsupport/TestPaths.h"
// Qt last: its "slots" keyword would stand in the driver host's way.
#include "engine/fields/tests/TextOcr.h"

TEST(RtfZpl, FieldGoesAsOnePictureThatReadsBackInItsBox) {
  testsupport::DriverLabel zpl(u"DrvZpl");
  ASSERT_TRUE(zpl.loaded);
  testsupport::TestPrinterLabel& host = zpl.host;
  {
    CLabel& label = *zpl.label;
    RegisterRtfTextFieldType();
    auto* f = new CFldRtfText(&label);
    f->SetFieldName(u"Rich");
    f->SetContent(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Liberation Sans;}{\\f1\\froman Liberation Serif;}}"
        "\\pard\\fs48 SHIP {\\b TODAY}\\par\\pard{\\f1\\fs40 Lot 4711}\\par}");
    f->Record().box = RECT{80, 60, 80, 60};
    f->UpdateFieldSizeFromData();
    label.AddFieldEx(f, 0, 0);

    auto toPrinter = [&zpl](const RECT& in) { return zpl.ToPrinter(in); };
    const int dotsPerMm = zpl.DotsPerMm();
    ASSERT_GT(dotsPerMm, 0);
    const std::u16string params = u"sb";
    host.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(params.c_str()), subcode::DriverParameters, 0);
    host.printer.IO_GetPrinterName(PrnWord(60 * dotsPerMm) | (PrnWord(100 * dotsPerMm) << 16), subcode::PaperSize, 0);
    const testsupport::LoopbackPrint printed = testsupport::PrintLabelToLoopback(host.printer, [&] {
      RECT rect = toPrinter(f->Record().box);
      return f->Print(nullptr, &rect, 0) == 1;
    });
    ASSERT_TRUE(printed.ok) << printed.error;
    const std::string& stream = printed.stream;
    ASSERT_NE(stream.find("^XZ"), std::string::npos) << stream;
    // one picture, at the field's box, and no text field of the printer's fonts
    std::smatch m;
    ASSERT_TRUE(std::regex_search(stream, m, std::regex(R"(\^FO(\d+),(\d+)\^GFA)"))) << stream.substr(0, 3000);
    const RECT box = toPrinter(f->Record().box);
    EXPECT_NEAR(std::stoi(m[1]), box.left, 4);
    EXPECT_NEAR(std::stoi(m[2]), box.top, 4);
    EXPECT_EQ(stream.find("^FD"), std::string::npos);

    const testsupport::ZplRendering r = testsupport::RenderZpl(stream, 100, 60, dotsPerMm);
    ASSERT_TRUE(r.ok) << r.error;
    const std::string words = texttest::Ocr(
        texttest::GreyCrop(r.image, box.left - 2, box.top - 2, box.right - box.left + 4, box.bottom - box.top + 4), 1, 6);
    for (const char* w : {"SHIP", "TODAY", "Lot", "4711"})
      EXPECT_NE(words.find(w), std::string::npos) << w << " not in " << words;
  }
  host.printer.FreeLabelDriver(nullptr);
}
