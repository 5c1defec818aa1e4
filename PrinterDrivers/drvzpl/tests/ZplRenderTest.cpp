// The driver's streams drawn by an independent ZPL interpreter and read back with barcode
// decoders no one here wrote. Each rendering takes a second or so: these tests are few.
#include <gtest/gtest.h>

#include "PrinterDrivers/drvzpl/tests/ZplColourBitmap.h"
#include "PrinterDrivers/drvzpl/tests/ZplDriverFixture.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "testsupport/LoopbackCapture.h"
#include "testsupport/zint/ZintReference.h"
#include "testsupport/zpl/ZplRender.h"
#include "platform/gdi/Gdi.h"


namespace {

using testsupport::DarkPixels;

class ZplRendered : public ZplDriverTest {};

// The sample label at 6 dots a millimetre (model 105S6), printed over TCP/IP.
TEST_F(ZplRendered, TcpJobRendersWithItsBarcodesBoxAndLine) {
  Params(u"");
  testsupport::LoopbackCapture printer;
  const std::string port = "IP:127.0.0.1:" + std::to_string(printer.Port());
  ASSERT_EQ(StartOn(std::u16string(port.begin(), port.end())), 1);
  Label([&] { SampleFields(label); });
  label.printer.IO_EndPrintLabel(0);
  const std::string stream = printer.WaitFor(1 << 20, 3000);
  ASSERT_NE(stream.find("^PQ1,0,0,N^XZ\r\n"), std::string::npos) << stream;

  const testsupport::ZplRendering r = testsupport::RenderZpl(stream, 100, 80, 6);
  ASSERT_TRUE(r.ok) << r.error;
  const testsupport::GreyImage& g = r.image;
  ASSERT_EQ(g.width, 600);

  testsupport::ZxingOptions code128;
  code128.formats = "Code128";
  const testsupport::Decoded c = testsupport::ReadWithZxing(g, code128);
  EXPECT_TRUE(c.ok) << c.error;
  EXPECT_EQ(c.text, "ORV-128-A7");
  testsupport::ZxingOptions ean;
  ean.formats = "EAN-13";
  const testsupport::Decoded e = testsupport::ReadWithZxing(g, ean);
  EXPECT_TRUE(e.ok) << e.error;
  EXPECT_EQ(e.text, "5901234123457");

  // ^FO21,21^GB540,400,4: a frame 4 dots thick from (21, 21) to (561, 421)
  EXPECT_EQ(DarkPixels(g, 21, 60, 25, 400), 4 * 340);    // left side
  EXPECT_EQ(DarkPixels(g, 557, 60, 561, 400), 4 * 340);  // right side
  EXPECT_EQ(DarkPixels(g, 60, 21, 540, 25), 4 * 480);    // top
  EXPECT_EQ(DarkPixels(g, 60, 417, 540, 421), 4 * 480);  // bottom
  EXPECT_EQ(DarkPixels(g, 0, 0, 21, 480), 0);            // nothing left of it
  EXPECT_EQ(DarkPixels(g, 25, 60, 60, 90), 0);           // inside, beside the text
  // ^FO21,231^GB540,0,4: a line 4 dots high across the frame
  EXPECT_EQ(DarkPixels(g, 30, 231, 550, 235), 4 * 520);
  EXPECT_EQ(DarkPixels(g, 30, 235, 550, 240), 0);
  EXPECT_EQ(DarkPixels(g, 30, 226, 550, 231), 0);
}

// A Code 128 symbol drawn by libzint into a one-bit bitmap.
HBITMAP Code128Bitmap(const std::string& data, int* width) {
  const testsupport::OneBitPicture p = testsupport::Code128Picture(data);
  if (p.bits.empty()) return nullptr;
  *width = p.width;
  return CreateBitmap(p.width, p.height, 1, 1, p.bits.data());
}

// The label image as ^GFA, in compressed hex and in ":Z64:" data.
TEST_F(ZplRendered, LabelImageRendersInPlaceAndItsBarcodeDecodes) {
  int width = 0;
  HBITMAP bitmap = Code128Bitmap("GFA-IMAGE-42", &width);
  ASSERT_TRUE(bitmap);
  for (const char16_t* params : {u"sb", u"sb gbz"}) {
    Params(params);
    Function(subcode::PaperSize, 480 | (600 << 16));
    ASSERT_EQ(Start(), 1);
    Label([&] { EXPECT_EQ(label.printer.IO_pBitBlt(60, 90, bitmap), 1); });
    label.printer.IO_EndPrintLabel(0);
    const std::string stream = Stream();
    ASSERT_NE(stream.find("^FO60,90^GFA,"), std::string::npos) << stream;
    const testsupport::ZplRendering r = testsupport::RenderZpl(stream, 100, 80, 6);
    ASSERT_TRUE(r.ok) << r.error;
    testsupport::ZxingOptions code128;
    code128.formats = "Code128";
    const testsupport::Decoded c = testsupport::ReadWithZxing(r.image, code128);
    EXPECT_TRUE(c.ok) << c.error;
    EXPECT_EQ(c.text, "GFA-IMAGE-42");
    // the picture sits where ^FO put it: its first bar at 60 + 30, its rows from 90 to 150
    EXPECT_EQ(DarkPixels(r.image, 0, 0, 600, 90), 0);
    EXPECT_EQ(DarkPixels(r.image, 0, 150, 600, 480), 0);
    EXPECT_EQ(DarkPixels(r.image, 60, 90, 90, 150), 0);
    EXPECT_EQ(DarkPixels(r.image, 90, 90, 96, 150), 6 * 60);  // the start character's first bar, two modules
  }
  DeleteObject(bitmap);
}

// A colour picture (a black-on-white Code 128 and a red block beside it) dithered to one
// bit through the engine's palette, sent in the label image.
TEST_F(ZplRendered, ColourPictureRendersDithered) {
  int width = 0;
  HBITMAP bars = Code128Bitmap("COLOUR-7", &width);
  ASSERT_TRUE(bars);
  HDC screen = GetDC(nullptr);
  HDC barsDc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(barsDc, bars);
  // the bars where the monochrome picture is black, red in the 60 columns after it
  HBITMAP colour = ZplTestColourBitmap(width + 60, 60, [&](int x, int y) {
    if (x >= width) return RGB(255, 0, 0);
    return GetPixel(barsDc, x, y) == RGB(0, 0, 0) ? RGB(0, 0, 0) : RGB(255, 255, 255);
  });
  SelectObject(barsDc, old);
  DeleteDC(barsDc);
  ReleaseDC(nullptr, screen);
  const PALETTEENTRY entries[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  HPALETTE palette = CreatePalette(entries, 2);
  ASSERT_TRUE(colour && palette);
  Params(u"sb");
  Function(subcode::PaperSize, 480 | (600 << 16));
  Function(subcode::BitmapPalette, ToPrnWord(palette));
  ASSERT_EQ(Start(), 1);
  Label([&] { EXPECT_EQ(label.printer.IO_pBitBlt(60, 90, colour), 1); });
  label.printer.IO_EndPrintLabel(0);
  const std::string stream = Stream();
  ASSERT_NE(stream.find("^FO60,90^GFA,"), std::string::npos) << stream;
  const testsupport::ZplRendering r = testsupport::RenderZpl(stream, 100, 80, 6);
  ASSERT_TRUE(r.ok) << r.error;
  testsupport::ZxingOptions code128;
  code128.formats = "Code128";
  const testsupport::Decoded c = testsupport::ReadWithZxing(r.image, code128);
  EXPECT_TRUE(c.ok) << c.error;
  EXPECT_EQ(c.text, "COLOUR-7");
  EXPECT_EQ(DarkPixels(r.image, 60, 90, 90, 150), 0);            // the quiet zone stays white
  EXPECT_EQ(DarkPixels(r.image, 90, 90, 96, 150), 6 * 60);       // the first bar, two modules
  EXPECT_EQ(DarkPixels(r.image, 0, 150, 600, 480), 0);
  // pure red is a little under half dark after the printers' grey curve
  const int red = DarkPixels(r.image, 60 + width, 90, 120 + width, 150);
  EXPECT_GT(red, 3600 * 3 / 10) << red;
  EXPECT_LT(red, 3600 * 6 / 10) << red;
  DeleteObject(palette);
  DeleteObject(colour);
  DeleteObject(bars);
}

// PDF417 goes as the printer's symbol. The renderer keeps "\\&" as it stands instead of
// reading a line end, so data with line ends is checked in the stream test only.
TEST_F(ZplRendered, Pdf417Decodes) {
  Params(u"");
  ASSERT_EQ(Start(), 1);
  Label([&] {
    RECT box{50, 60, 250, 160};
    label.printer.IO_pBarCode(&box, 10, 2, 3, 10, 0, 0, u"ORVANE PDF417 LINE 2", 8);
  });
  label.printer.IO_EndPrintLabel(0);
  const testsupport::ZplRendering r = testsupport::RenderZpl(Stream(), 100, 60, 6);
  ASSERT_TRUE(r.ok) << r.error;
  testsupport::ZxingOptions pdf;
  pdf.formats = "PDF417";
  const testsupport::Decoded d = testsupport::ReadWithZxing(r.image, pdf);
  EXPECT_TRUE(d.ok) << d.error;
  EXPECT_EQ(d.text, "ORVANE PDF417 LINE 2");
}

}  // namespace
