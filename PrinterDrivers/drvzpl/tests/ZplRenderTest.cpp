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

namespace {

// The printer's Data Matrix, QR Code and MaxiCode commands, drawn by the renderer, read back
// as the data the engine handed over.
TEST_F(ZplRendered, TwoDimensionalSymbolsDecode) {
  struct Case {
    int type, w2, moduleSize, w4, w5;
    const char16_t* data;
    std::uint32_t extra;
    const char* formats;
    bool pure;
    const char* expected;
    const char* command;
  } cases[] = {
      {11, 0, 4, 0, 13, u"ORVANE DATA MATRIX 2D", 2, "DataMatrix", true, "ORVANE DATA MATRIX 2D", "^BXN,4,200^FD"},
      {14, 0, 4, 4, 0, u"ORVANE QR CODE", 1 | (1 << 8), "QRCode", false, "ORVANE QR CODE", "^BQN,2,4^FDMA,"},
      {14, 1, 4, 4, 0, u"414243", 1, "QRCode", false, "ABC", "^BQN,2,4^FDLA,ABC"},
      // the renderer takes a mode 2 message only in the carrier's structured form
      {15, 0, 0, 0, 0,
       u"1 1 2 100450000 840 002 \"[)>\x1E" u"01\x1D" u"961Z00004951\x1DUPSN\x1D" u"06X610\x1D" u"159\x1D"
       u"1234567\x1D" u"1/1\x1D\x1DY\x1D" u"634 ALPHA DR\x1DPITTSBURGH\x1DPA\x1E\x04\"",
       0, "MaxiCode", false,
       "[)>\x1E" "01\x1D" "96100450000\x1D" "840\x1D" "002\x1D" "1Z00004951\x1DUPSN\x1D" "06X610\x1D" "159\x1D"
       "1234567\x1D" "1/1\x1D\x1DY\x1D" "634 ALPHA DR\x1DPITTSBURGH\x1DPA\x1E\x04",
       "^BD2,1,1^FD002840100450000[)>"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    out = (folder.path() / ("symbol" + std::to_string(++n) + ".zpl")).string();
    Params(u"");
    ASSERT_EQ(Start(), 1);
    int answer = -1;
    Label([&] {
      RECT box{50, 60, 250, 260};
      answer = label.printer.IO_pBarCode(&box, c.type, c.w2, c.moduleSize, c.w4, c.w5, 0, c.data, c.extra);
    });
    label.printer.IO_EndPrintLabel(0);
    EXPECT_EQ(answer, 1);
    const std::string stream = Stream();
    EXPECT_NE(stream.find(c.command), std::string::npos) << stream;
    const testsupport::ZplRendering r = testsupport::RenderZpl(stream, 100, 60, 6);
    ASSERT_TRUE(r.ok) << r.error;
    testsupport::ZxingOptions o;
    o.formats = c.formats;
    o.pure = c.pure;
    testsupport::GreyImage image = r.image;
    if (c.pure) {
      // the symbol alone, cut from the label
      int left = image.width, right = -1, top = image.height, bottom = -1;
      for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
          if (image.at(x, y) < 128) {
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
          }
      ASSERT_GE(right, left);
      testsupport::GreyImage cut(right - left + 1, bottom - top + 1);
      for (int y = 0; y < cut.height; ++y)
        for (int x = 0; x < cut.width; ++x) cut.at(x, y) = image.at(left + x, top + y);
      image = cut.WithMargin(10);
    }
    const testsupport::Decoded d = testsupport::ReadWithZxing(image, o);
    EXPECT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.text, c.expected) << stream;
  }
}

// What the language cannot write as asked fails the field and writes nothing.
TEST_F(ZplDriverTest, TwoDimensionalSymbolsTheLanguageCannotWriteFail) {
  struct Case {
    const char* why;
    int type, w2, w5, rotation;
    const char16_t* data;
    std::uint32_t extra;
  } cases[] = {
      {"Data Matrix ECC 140", 11, 0, 12, 0, u"DATA", 2},
      {"Micro QR", 14, 0, 0, 0, u"DATA", 2},
      {"odd hex", 14, 1, 0, 0, u"41424", 1},
      {"turned MaxiCode", 15, 0, 0, 1, u"1 1 2 152382802 840 001 \"DATA\"", 0},
      {"five-digit mode 2 postcode", 15, 0, 0, 0, u"1 1 2 15238 840 001 \"DATA\"", 0},
      {"Codablock F", 13, 0, 0, 0, u"DATA", 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    out = (folder.path() / ("refused" + std::to_string(++n) + ".zpl")).string();
    Params(u"");
    ASSERT_EQ(Start(), 1);
    int answer = -1;
    Label([&] {
      RECT box{50, 60, 250, 260};
      answer = label.printer.IO_pBarCode(&box, c.type, c.w2, 4, 4, c.w5, c.rotation, c.data, c.extra);
    });
    label.printer.IO_EndPrintLabel(0);
    EXPECT_EQ(answer, 0);
    const std::string stream = Stream();
    for (const char* command : {"^BX", "^BQ", "^BD", "DATA"}) EXPECT_EQ(stream.find(command), std::string::npos) << stream;
  }
}

}  // namespace
