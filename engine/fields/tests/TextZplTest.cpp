// A printer-font field and a TrueType field of one label printed through the ZPL driver to
// a loopback printer; the stream drawn by an independent ZPL interpreter, and both texts
// read back with tesseract where the stream's ^FO commands place them. The printer-font
// field is then drawn on the view through the same driver and read back there too.
#include <gtest/gtest.h>

#include <regex>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/core/util/FixedText.h"
#include "engine/fields/FldText.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/driver/DriverLabel.h"
#include "testsupport/driver/LoopbackPrint.h"
#include "testsupport/zpl/ZplRender.h"
// Qt last: its "slots" keyword would stand in the driver host's way.
#include "engine/fields/tests/TextOcr.h"
#include "platform/gdi/QtBridge.h"

using fixedtext::Store;

// The ZPL driver is a plug-in of the floor above the fields: the test loads the one the full
// build puts in the program folder.
TEST(TextZpl, PrinterFontAndTrueTypeFieldsReadBackWhereTheStreamPlacesThem) {
  testsupport::DriverLabel zpl(u"DrvZpl");
  ASSERT_TRUE(zpl.loaded);
  CPrinter& printer = zpl.host.printer;
  {
    CLabel& label = *zpl.label;
    RegisterTextFieldTypes();

    auto* printerText = new CFldText(&label);
    printerText->SetFieldName(u"Batch");
    printerText->SetFieldContent(u"BATCH 42", nullptr);
    printerText->Record().box = RECT{100, 80, 700, 180};
    printerText->Text().fontId = 102;
    printerText->Text().sizeWidth = 303;
    printerText->Text().sizeHeight = 354;
    label.AddFieldEx(printerText, 0, 0);
    auto* trueType = new CFldText(&label);
    trueType->SetFieldName(u"Lot");
    trueType->SetFieldContent(u"LOT 4711", nullptr);
    trueType->Record().box = RECT{100, 300, 600, 400};
    Store(trueType->Text().ttFontName, u"Liberation Sans");
    trueType->Text().sizeHeight = 0x4000 | 70;
    label.AddFieldEx(trueType, 0, 0);

    int dotsPerMm = zpl.DotsPerMm();
    ASSERT_GT(dotsPerMm, 0);
    // The renderer draws no graphic stored with ~DG and recalled with ^XG, so the driver
    // sends its bitmaps as one label image (^GFA), which it draws.
    const std::u16string params = u"sb";
    printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(params.c_str()), subcode::DriverParameters, 0);
    printer.IO_GetPrinterName(PrnWord(60 * dotsPerMm) | (PrnWord(100 * dotsPerMm) << 16), subcode::PaperSize, 0);
    const testsupport::LoopbackPrint printed = testsupport::PrintLabelToLoopback(printer, [&] {
      for (CFldText* f : {printerText, trueType}) {
        RECT rect = f->PrinterRectangle();
        if (f->Print(nullptr, &rect, 0) != 1) return false;
      }
      return true;
    });
    ASSERT_TRUE(printed.ok) << printed.error;
    EXPECT_EQ(printed.passes, 2) << "the driver's two passes over the fields";
    const std::string& stream = printed.stream;
    ASSERT_NE(stream.find("^XZ"), std::string::npos) << stream;

    dotsPerMm = zpl.DotsPerMm();
    const testsupport::ZplRendering r = testsupport::RenderZpl(stream, 100, 60, dotsPerMm);
    ASSERT_TRUE(r.ok) << r.error;


    // The printer text stands at its ^FO, the bitmap of the TrueType text at the image's.
    const std::regex text(R"(\^FO(\d+),(\d+)\^A[^^]*\^FDBATCH 42)"), image(R"(\^FO(\d+),(\d+)\^GFA)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(stream, m, text)) << stream.substr(0, 2000);
    const POINT textAt{std::stoi(m[1]), std::stoi(m[2])};
    ASSERT_TRUE(std::regex_search(stream, m, image)) << stream.substr(0, 2000);
    const POINT imageAt{std::stoi(m[1]), std::stoi(m[2])};
    const RECT a = printerText->PrinterRectangle(), b = trueType->PrinterRectangle();
    EXPECT_NEAR(textAt.x, a.left, 4);
    EXPECT_NEAR(textAt.y, a.top, 4);
    EXPECT_EQ(texttest::Ocr(texttest::GreyCrop(r.image, textAt.x - 4, textAt.y - 4, a.right - a.left + 8, a.bottom - a.top + 8)),
              "BATCH 42");
    EXPECT_NEAR(imageAt.x, b.left, 4);
    EXPECT_NEAR(imageAt.y, b.top, 4);
    EXPECT_EQ(texttest::Ocr(texttest::GreyCrop(r.image, imageAt.x - 4, imageAt.y - 4, b.right - b.left + 8,
                                 b.bottom - b.top + 8)),
              "LOT 4711");
    // Nothing of it anywhere else: the band between the two fields is empty.
    EXPECT_EQ(testsupport::DarkPixels(r.image, 0, a.bottom + 8, r.image.width, b.top - 8), 0);

    // The printer text's command is ZPL's font command: ^A, the font, the orientation, the
    // height and the width in dots.
    const std::regex fontCommand(R"(\^FO\d+,\d+\^A([0-9A-Z])([NRIB]),(\d+),(\d+)\^FDBATCH 42)");
    ASSERT_TRUE(std::regex_search(stream, m, fontCommand)) << stream.substr(0, 2000);
    EXPECT_EQ(m[2], "N");
    EXPECT_GT(std::stoi(m[3]), 0);
    EXPECT_GT(std::stoi(m[4]), 0);
    // The same field drawn on the view through the driver, one label unit a pixel: its font
    // record goes to the driver's sub-code 51 as the record the driver host reads (a
    // sanitizer run fails on anything else), and the text stands in its box from the
    // driver's print origin, read back by tesseract. (In an RGB colour: the driver has no
    // colour table, and a text of the field's colour index would be white on white.)
    printerText->Record().colorMarker = 0xA5;
    printerText->SetRGBcolor(RGB(0, 0, 0), 0);
    printerText->SetRGBcolor(RGB(255, 255, 255), 1);
    plat::gdi::EnsureGuiApplication();
    HDC screen = GetDC(nullptr);
    HDC view = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, 1000, 600);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(view, canvas);
    PatBlt(view, 0, 0, 1000, 600, WHITENESS);
    EXPECT_EQ(printerText->Draw(view, 0), 1);
    SelectObject(view, old);
    const QImage drawn = plat::gdi::ImageFromBitmap(canvas).convertToFormat(QImage::Format_RGB32);
    DeleteObject(canvas);
    DeleteDC(view);
    const RECT box = printerText->Record().box;
    int top = drawn.height(), bottom = -1, left = drawn.width();
    QImage ink(drawn.size(), QImage::Format_RGB32);
    ink.fill(Qt::white);
    for (int y = 0; y < drawn.height(); ++y)
      for (int x = 0; x < drawn.width(); ++x)
        if ((drawn.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
          top = std::min(top, y), bottom = std::max(bottom, y), left = std::min(left, x);
          ink.setPixel(x, y, qRgb(0, 0, 0));
        }
    ASSERT_GE(bottom, 0) << "the view shows the text";
    EXPECT_NEAR(left, box.left, 10) << "from the driver's print origin";
    EXPECT_GE(top, box.top - 2);
    EXPECT_LE(bottom, box.bottom + 2);
    EXPECT_EQ(texttest::Ocr(ink.copy(box.left - 10, box.top - 10, box.right - box.left + 20, box.bottom - box.top + 20)),
              "BATCH 42");
  }
  zpl.label.reset();
  printer.FreeLabelDriver(nullptr);
}
