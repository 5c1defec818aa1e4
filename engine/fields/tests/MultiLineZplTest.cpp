// A printer-font multi-line field with tabs and a TrueType multi-line field printed through
// the ZPL driver to a loopback printer: each line and tab section is a ZPL text field
// (^FO, ^A, ^FD ... ^FS) at its own place, the TrueType field one label image (^GFA); the
// stream drawn by an independent ZPL interpreter and read back with tesseract.
#include <gtest/gtest.h>

#include <regex>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/core/util/FixedText.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/fields/FldMultiLineText.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/PrinterBinding.h"
#include "testsupport/driver/LoopbackPrint.h"
#include "testsupport/driver/DriverLabel.h"
#include "testsupport/driver/TestPrinterLabel.h"
#include "testsupport/host/RecordingHost.h"
#include "testsupport/zpl/ZplRender.h"
// Qt last: its "slots" keyword would stand in the driver host's way.
#include "engine/fields/tests/TextOcr.h"
#include "testsupport/TestPaths.h"

using fixedtext::Store;

namespace {

struct ZplText {
  int x, y;
  std::string font, orientation, text;
  int height, width;
};

// Every ZPL text field of the stream: ^FOx,y^Afo,h,w^FDtext^FS.
std::vector<ZplText> TextFields(const std::string& stream) {
  std::vector<ZplText> out;
  const std::regex field(R"(\^FO(\d+),(\d+)\^A([0-9A-Z])([NRIB]),(\d+),(\d+)\^FD([^^]*)\^FS)");
  for (auto it = std::sregex_iterator(stream.begin(), stream.end(), field); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    out.push_back(ZplText{std::stoi(m[1]), std::stoi(m[2]), m[3], m[4], m[7], std::stoi(m[5]), std::stoi(m[6])});
  }
  return out;
}

}  // namespace

TEST(MultiLineZpl, LinesAndTabSectionsAreTextFieldsWhereTheLayoutPlacesThem) {
  testsupport::DriverLabel zpl(u"DrvZpl");
  ASSERT_TRUE(zpl.loaded);
  testsupport::TestPrinterLabel& host = zpl.host;
  {
    CLabel& label = *zpl.label;
    RegisterMultiLineTextFieldType();

    auto* printerText = new CFldMultiLineText(&label);
    tagLABEL_MULTITEXT& p = printerText->MultiText();
    p.fontId = 102;
    p.widthCode = 303;
    p.heightCode = 354;
    p.style = 0x1000;
    p.spacingCode = 400;
    p.tabStops = 1u << 3;  // stop 4: 7 full stops in
    printerText->SetContent(u"LOT\t4711\r\n\r\nQTY\t12");
    printerText->Record().box = RECT{80, 60, 900, 260};
    label.AddFieldEx(printerText, 0, 0);
    auto* trueType = new CFldMultiLineText(&label);
    tagLABEL_MULTITEXT& t = trueType->MultiText();
    Store(t.ttFontName, u"Liberation Sans");
    t.heightCode = 0x4000 | 70;
    t.widthCode = 0x4000;
    t.style = 0x1000;
    t.spacingCode = 400;
    trueType->SetContent(u"BEST 2027\r\nNET 500 G");
    SIZE size{};
    trueType->TABmyFieldCharStep(nullptr, 0, t.widthCode, t.heightCode, t.style, &size, trueType->Content().c_str(),
                                 400, 0, 0, u"Liberation Sans");
    trueType->Record().box = RECT{80, 330, 80 + size.cx, 330 + size.cy};
    label.AddFieldEx(trueType, 0, 0);

    auto toPrinter = [&zpl](const RECT& in) { return zpl.ToPrinter(in); };
    const int dotsPerMm = zpl.DotsPerMm();
    ASSERT_GT(dotsPerMm, 0);
    const std::u16string params = u"sb";
    host.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(params.c_str()), subcode::DriverParameters, 0);
    host.printer.IO_GetPrinterName(PrnWord(60 * dotsPerMm) | (PrnWord(100 * dotsPerMm) << 16), subcode::PaperSize, 0);
    const testsupport::LoopbackPrint printed = testsupport::PrintLabelToLoopback(host.printer, [&] {
      for (CFldMultiLineText* f : {printerText, trueType}) {
        RECT rect = toPrinter(f->Record().box);
        if (f->Print(nullptr, &rect, 0) != 1) return false;
      }
      return true;
    });
    ASSERT_TRUE(printed.ok) << printed.error;
    const std::string& stream = printed.stream;
    ASSERT_NE(stream.find("^XZ"), std::string::npos) << stream;

    // Four text fields in ZPL's syntax: two lines (the run of breaks counts once), two
    // sections each, in the font command's form ^A font, orientation N, height and width.
    const std::vector<ZplText> fields = TextFields(stream);
    ASSERT_EQ(fields.size(), 4u) << stream.substr(0, 3000);
    const char* texts[] = {"LOT", "4711", "QTY", "12"};
    for (std::size_t i = 0; i < fields.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(fields[i].text, texts[i]);
      EXPECT_EQ(fields[i].orientation, "N");
      EXPECT_GT(fields[i].height, 0);
      EXPECT_GT(fields[i].width, 0);
    }
    const RECT box = toPrinter(printerText->Record().box);
    EXPECT_NEAR(fields[0].x, box.left, 2);
    EXPECT_NEAR(fields[0].y, box.top, 2);
    EXPECT_EQ(fields[2].x, fields[0].x);
    EXPECT_GT(fields[2].y, fields[0].y) << "the second line below the first";
    EXPECT_EQ(fields[1].y, fields[0].y);
    EXPECT_EQ(fields[3].x, fields[1].x) << "both tab sections start at the same stop";
    EXPECT_GT(fields[1].x, fields[0].x + 3 * fields[0].width) << "7 full stops in";

    const testsupport::ZplRendering r = testsupport::RenderZpl(stream, 100, 60, dotsPerMm);
    ASSERT_TRUE(r.ok) << r.error;
    const int lineDots = fields[2].y - fields[0].y;
    for (std::size_t line : {0u, 2u}) {
      SCOPED_TRACE(line);
      const std::string expected = std::string(texts[line]) + " " + texts[line + 1];
      EXPECT_EQ(
          texttest::Ocr(texttest::GreyCrop(r.image, fields[line].x - 4, fields[line].y - 4, box.right - box.left, lineDots + 4)),
          expected);
    }
    // The TrueType field as one image at its box, its two lines read back.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(stream, m, std::regex(R"(\^FO(\d+),(\d+)\^GFA)"))) << stream.substr(0, 3000);
    const RECT tt = toPrinter(trueType->Record().box);
    EXPECT_NEAR(std::stoi(m[1]), tt.left, 4);
    EXPECT_NEAR(std::stoi(m[2]), tt.top, 4);
    const int half = (tt.bottom - tt.top) / 2;
    EXPECT_EQ(texttest::Ocr(texttest::GreyCrop(r.image, tt.left - 4, tt.top - 4, tt.right - tt.left + 8, half + 6)),
              "BEST 2027");
    EXPECT_EQ(texttest::Ocr(texttest::GreyCrop(r.image, tt.left - 4, tt.top + half - 2, tt.right - tt.left + 8, half + 6)),
              "NET 500 G");
  }
  host.printer.FreeLabelDriver(nullptr);
}
