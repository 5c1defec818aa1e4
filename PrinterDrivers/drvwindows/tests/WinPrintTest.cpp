// Labels drawn by the spooler driver and printed through a private CUPS scheduler: the PDF
// that reaches the queue's recording backend is rendered by poppler and its barcode read by
// zxing-cpp; the backend also records the job options the scheduler hands it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "PrinterDrivers/drvwindows/tests/WinDriverFixture.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/cups/PdfPages.h"
#include "testsupport/cups/PrivateCups.h"

namespace {

using testsupport::GreyImage;

constexpr int kLabel = 500;  // a square label of 50 mm: every page turn keeps it on the page
constexpr int kDpi = 300;     // the raw queue's resolution, and the rendering's
constexpr char kEan[] = "5901234123457";

// A PDF queue with five paper trays, the document passing through unchanged.
constexpr const char* kTrayPpd =
    "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
    "*LanguageEncoding: ISOLatin1\n*PCFileName: \"TRAYS.PPD\"\n*Manufacturer: \"Test\"\n*Product: \"(Trays)\"\n"
    "*ModelName: \"Test Trays\"\n*ShortNickName: \"Test Trays\"\n*NickName: \"Test Trays\"\n"
    "*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: False\n*DefaultColorSpace: Gray\n"
    "*FileSystem: False\n*Throughput: \"1\"\n*TTRasterizer: Type42\n"
    "*cupsFilter2: \"application/vnd.cups-pdf application/pdf 0 -\"\n"
    "*OpenUI *PageSize: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n*DefaultPageSize: A4\n"
    "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n*CloseUI: *PageSize\n"
    "*OpenUI *PageRegion: PickOne\n*OrderDependency: 10 AnySetup *PageRegion\n*DefaultPageRegion: A4\n"
    "*PageRegion A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n*CloseUI: *PageRegion\n"
    "*DefaultImageableArea: A4\n*ImageableArea A4/A4: \"0 0 595 842\"\n"
    "*DefaultPaperDimension: A4\n*PaperDimension A4/A4: \"595 842\"\n"
    "*OpenUI *InputSlot/Paper Source: PickOne\n*OrderDependency: 20 AnySetup *InputSlot\n*DefaultInputSlot: Tray1\n"
    "*InputSlot Tray1/Tray 1: \"\"\n*InputSlot Tray2/Tray 2: \"\"\n*InputSlot Tray3/Tray 3: \"\"\n"
    "*InputSlot Tray4/Tray 4: \"\"\n*InputSlot Tray5/Tray 5: \"\"\n*CloseUI: *InputSlot\n"
    "*OpenUI *Resolution: PickOne\n*OrderDependency: 10 AnySetup *Resolution\n*DefaultResolution: 300dpi\n"
    "*Resolution 300dpi/300 dpi: \"<</HWResolution[300 300]>>setpagedevice\"\n*CloseUI: *Resolution\n";

class WinPrintTest : public WinDriverTest {
 protected:
  void SetUp() override {
    WinDriverTest::SetUp();
    ASSERT_EQ(loaded, 1);
    ASSERT_NO_FATAL_FAILURE(cups.Start());
    ASSERT_NO_FATAL_FAILURE(cups.AddRecordingQueue("labels"));
    ASSERT_NO_FATAL_FAILURE(cups.SetDefault("labels"));
    label.barcode.engineOnly = 1;
    Function(subcode::PaperSize, (PrnWord(kLabel) << 16) | kLabel);
  }
  int Start(const char16_t* port = u"", int copies = 1, const char16_t* labelName = nullptr) {
    return label.printer.IO_StartPrintLabel(port, labelName, copies, kLabel, kLabel, 0, 0, 0, 0);
  }
  int End(int blanks = 0) { return label.printer.IO_EndPrintLabel(static_cast<unsigned short>(blanks)); }
  int Text(RECT box, const char16_t* text, int rotation = 0) {
    return label.printer.IO_pText(&box, text, 0, 0, 340, 400, 0, rotation, 0, 0);
  }
  int Barcode(RECT box, int letter, const char16_t* data, int rotation = 0) {
    return label.printer.IO_pBarCode(&box, letter, 0, 302, 100, 0, rotation, data, 0);
  }
  int Line(RECT box) { return label.printer.IO_pLine(&box, 0, 0); }
  // A black square of `dots` printer dots.
  int Picture(RECT at, int dots) {
    std::vector<std::uint8_t> bits(std::size_t((dots + 15) / 16 * 2) * std::size_t(dots), 0);
    HBITMAP square = CreateBitmap(dots, dots, 1, 1, bits.data());
    const int result = label.printer.IO_pBitBltRect(&at, square);
    DeleteObject(square);
    return result;
  }
  std::vector<GreyImage> Pages(const std::string& queue, std::size_t job = 0) {
    EXPECT_TRUE(cups.WaitDone(queue)) << cups.Log();
    const auto jobs = cups.Jobs(queue);
    if (jobs.size() <= job) return {};
    std::filesystem::path pdf = cups.Output(queue);
    pdf += "." + std::to_string(jobs[job].id);
    return testsupport::RenderPdf(pdf, kDpi, folder.path());
  }
  std::string Options(const std::string& queue) { return testsupport::ReadAll(cups.Options(queue)); }

  testsupport::PrivateCups cups{folder};
};

// The share of dark pixels in a rectangle given in label units.
double Ink(const GreyImage& page, RECT r) {
  auto px = [](int units) { return units * kDpi / 254; };
  int dark = 0, all = 0;
  for (int y = px(r.top) + 2; y < px(r.bottom) - 2; ++y)
    for (int x = px(r.left) + 2; x < px(r.right) - 2; ++x) {
      if (x < 0 || y < 0 || x >= page.width || y >= page.height) continue;
      ++all;
      dark += page.at(x, y) < 128;
    }
  return all ? double(dark) / all : 0;
}

// A rectangle of a label w wide and h long as it lies on the page turned clockwise.
RECT Turned(RECT r, int angle, int w = kLabel, int h = kLabel) {
  switch (angle) {
    case 90: return RECT{h - r.bottom, r.left, h - r.top, r.right};
    case 180: return RECT{w - r.right, h - r.bottom, w - r.left, h - r.top};
    case 270: return RECT{r.top, w - r.right, r.bottom, w - r.left};
    default: return r;
  }
}

TEST_F(WinPrintTest, TextBarcodeAndPictureOnALabelSizedPage) {
  Params(u"b def d");
  ASSERT_EQ(Start(), 1) << cups.Log();
  EXPECT_EQ(Text(RECT{40, 300, 300, 360}, u"Orvane"), 1);
  EXPECT_EQ(Barcode(RECT{60, 140, 400, 260}, 'g', u"5901234123457"), 1);
  EXPECT_EQ(Picture(RECT{40, 40, 0, 0}, 60), 1);
  ASSERT_EQ(End(), 1);
  const std::vector<GreyImage> pages = Pages("labels");
  ASSERT_EQ(pages.size(), 1u);
  const GreyImage& page = pages[0];
  // the page is the label: 50 mm square
  auto sizes = testsupport::PdfPageSizes(cups.Output("labels"));
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_NEAR(sizes[0].width, 50 / 25.4 * 72, 1.0);
  EXPECT_NEAR(sizes[0].height, 50 / 25.4 * 72, 1.0);
  EXPECT_EQ(cups.Jobs("labels").at(0).title, "LAB0");
  testsupport::ZxingOptions o;
  o.formats = "EAN13";
  const testsupport::Decoded d = testsupport::ReadWithZxing(page, o);
  ASSERT_TRUE(d.ok) << d.error;
  EXPECT_EQ(d.text, kEan);
  // the picture's 60 dots (about 51 label units) are black where it was put, white around
  EXPECT_GT(Ink(page, RECT{40, 40, 90, 90}), 0.97);
  EXPECT_LT(Ink(page, RECT{95, 40, 130, 90}), 0.01);
  EXPECT_LT(Ink(page, RECT{40, 95, 90, 130}), 0.01);
  EXPECT_GT(Ink(page, RECT{40, 300, 300, 360}), 0.03);  // the text's ink
}

// On a label wider than long, so that a quarter turn shows: the page turns with the label.
TEST_F(WinPrintTest, PageRotationTurnsEveryField) {
  constexpr int kWide = 600, kLong = 400;
  Function(subcode::PaperSize, (PrnWord(kWide) << 16) | kLong);
  const RECT picture{40, 40, 91, 91}, bar{300, 40, 460, 70}, text{40, 300, 260, 370}, code{60, 130, 420, 260};
  auto Turned = [&](RECT r, int angle) { return ::Turned(r, angle, kWide, kLong); };
  for (const char16_t* lines : {u"", u" lr"}) {
    for (int angle : {90, 180, 270}) {
      SCOPED_TRACE(angle);
      std::u16string p;
      for (char c : std::string("b def d ro") + std::to_string(angle)) p += char16_t(c);
      p += lines;
      ASSERT_EQ(Params(p), 1);
      ASSERT_EQ(label.printer.IO_StartPrintLabel(u"", nullptr, 1, kWide, kLong, 0, 0, 0, 0), 1) << cups.Log();
      EXPECT_EQ(Picture(RECT{picture.left, picture.top, 0, 0}, 60), 1);
      EXPECT_EQ(Line(bar), 1);
      EXPECT_EQ(Text(text, u"Orvane"), 1);
      EXPECT_EQ(Barcode(code, 'g', u"5901234123457"), 1);
      ASSERT_EQ(End(), 1);
      const std::size_t job = cups.Jobs("labels").size() - 1;
      const std::vector<GreyImage> pages = Pages("labels", job);
      ASSERT_EQ(pages.size(), 1u);
      const GreyImage& page = pages[0];
      // a quarter turn makes the page as wide as the label is long
      const bool across = angle != 180;
      EXPECT_NEAR(page.width, (across ? kLong : kWide) * kDpi / 254, 2);
      EXPECT_NEAR(page.height, (across ? kWide : kLong) * kDpi / 254, 2);
      // ink where each field turned to, none where an unturned one would be (unless a
      // turned field lies there)
      const RECT turned[] = {Turned(picture, angle), Turned(bar, angle), Turned(text, angle), Turned(code, angle)};
      auto covered = [&](const RECT& r) {
        for (const RECT& t : turned)
          if (r.left < t.right && t.left < r.right && r.top < t.bottom && t.top < r.bottom) return true;
        return false;
      };
      EXPECT_GT(Ink(page, Turned(RECT{40, 40, 90, 90}, angle)), 0.97);
      if (!covered(picture)) { EXPECT_LT(Ink(page, picture), 0.01); }
      EXPECT_GT(Ink(page, Turned(bar, angle)), 0.97);
      if (!covered(bar)) { EXPECT_LT(Ink(page, bar), 0.01); }
      EXPECT_GT(Ink(page, Turned(text, angle)), 0.03);
      // the barcode lies in its turned box, and reads
      const RECT box = Turned(code, angle);
      EXPECT_GT(Ink(page, box), 0.2);
      GreyImage inside(int((box.right - box.left) * kDpi / 254) + 80, int((box.bottom - box.top) * kDpi / 254) + 80);
      for (int y = 0; y < inside.height - 80; ++y)
        for (int x = 0; x < inside.width - 80; ++x) {
          const int px = int(box.left * kDpi / 254) + x, py = int(box.top * kDpi / 254) + y;
          if (px < page.width && py < page.height) inside.at(x + 40, y + 40) = page.at(px, py);
        }
      testsupport::ZxingOptions o;
      o.formats = "EAN13";
      const testsupport::Decoded d = testsupport::ReadWithZxing(inside, o);
      EXPECT_TRUE(d.ok) << d.error;
      EXPECT_EQ(d.text, kEan);
    }
  }
}

TEST_F(WinPrintTest, SingleImageCirclesAndColour) {
  struct Case {
    const char16_t* params;
    bool colour;
  } cases[] = {{u"b def d sb", false}, {u"c def d", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.params, c.params + std::char_traits<char16_t>::length(c.params)));
    ASSERT_EQ(Params(c.params), 1);
    Function(subcode::SelectColour, 3);  // yellow in the colour table
    ASSERT_EQ(Start(), 1) << cups.Log();
    EXPECT_EQ(Picture(RECT{40, 40, 0, 0}, 60), 1);
    RECT ring{200, 200, 400, 400};
    EXPECT_EQ(label.printer.IO_pCircle(&ring, 20, 0, 1, 0, 0), 1);  // filled, pen and fill black
    ASSERT_EQ(End(), 1);
    const std::size_t job = cups.Jobs("labels").size() - 1;
    const std::vector<GreyImage> pages = Pages("labels", job);
    ASSERT_EQ(pages.size(), 1u);
    // in colour the picture takes the current colour: yellow is light grey, not black
    const double picture = Ink(pages[0], RECT{40, 40, 90, 90});
    if (c.colour) {
      EXPECT_LT(picture, 0.01);
      EXPECT_GT(Ink(pages[0], RECT{200, 200, 400, 400}), 0.5);
    } else {
      EXPECT_GT(picture, 0.97);
      EXPECT_GT(Ink(pages[0], RECT{270, 270, 330, 330}), 0.97);  // the circle's middle
      EXPECT_LT(Ink(pages[0], RECT{200, 200, 220, 220}), 0.01);  // outside the circle, inside its box
    }
  }
}

TEST_F(WinPrintTest, BlankDocumentsByCopyMaximum) {
  struct Case {
    const char16_t* params;
    std::size_t documents;  // after the label's own
    const char* copies;
  } cases[] = {{u"b def d", 3, "copies=1 "}, {u"b def d x5", 1, "copies=1 "}, {u"b def d x2", 3, "copies=1 "}};
  std::size_t before = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.documents);
    ASSERT_EQ(Params(c.params), 1);
    ASSERT_EQ(Start(), 1);
    ASSERT_EQ(End(3), 1);
    ASSERT_TRUE(cups.WaitDone("labels")) << cups.Log();
    const std::size_t jobs = cups.Jobs("labels").size();
    EXPECT_EQ(jobs - before, 1 + c.documents);
    before = jobs;
    const std::string options = Options("labels");
    const std::size_t last = options.rfind('\n', options.size() - 2);
    EXPECT_EQ(options.substr(last == std::string::npos ? 0 : last + 1).rfind(c.copies, 0), 0u) << options;
  }
}

TEST_F(WinPrintTest, BlankDocumentsAfterTheLabel) {
  Params(u"b def d");
  ASSERT_EQ(Start(), 1);
  ASSERT_EQ(End(3), 1);
  ASSERT_TRUE(cups.WaitDone("labels")) << cups.Log();
  const auto jobs = cups.Jobs("labels");
  // the label's own document has no page drawn on but its page, then three blank ones
  ASSERT_EQ(jobs.size(), 4u);
  std::vector<std::string> titles;
  for (const auto& j : jobs) titles.push_back(j.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"LAB0", "LAB1", "LAB2", "LAB3"}));
  for (std::size_t i = 1; i < 4; ++i) {
    std::filesystem::path pdf = cups.Output("labels");
    pdf += "." + std::to_string(jobs[i].id);
    const auto sizes = testsupport::PdfPageSizes(pdf);
    EXPECT_EQ(sizes.size(), 1u);
    const auto pages = testsupport::RenderPdf(pdf, kDpi, folder.path());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_LT(Ink(pages[0], RECT{0, 0, kLabel, kLabel}), 0.001);
  }
}

TEST_F(WinPrintTest, CopiesAndPaperBinAsJobOptions) {
  ASSERT_NO_FATAL_FAILURE(cups.AddRecordingQueue("trays", kTrayPpd));
  ASSERT_EQ(Port(u"trays"), 1);
  struct Case {
    const char16_t* params;
    int copies;
    const char* copiesSeen;
    const char* bin;  // in the options, or null: no bin
  } cases[] = {
      {u"b pdef k p2", 3, "copies=3 ", "media-source=tray-2"},
      {u"b pdef k p5 x", 4, "copies=1 ", "media-source=tray-5"},  // the copy limit asks for one copy
      {u"b pdef k p7", 2, "copies=2 ", nullptr},    // a seventh bin of five is ignored
  };
  std::size_t lines = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.copiesSeen) + (c.bin ? c.bin : "-"));
    ASSERT_EQ(Params(c.params), 1);
    ASSERT_EQ(Start(u"trays", c.copies), 1) << cups.Log();
    EXPECT_EQ(Line(RECT{10, 10, 100, 30}), 1);
    ASSERT_EQ(End(), 1);
    ASSERT_TRUE(cups.WaitDone("trays")) << cups.Log();
    std::vector<std::string> seen;
    const std::string all = Options("trays");
    for (std::size_t at = 0, end; (end = all.find('\n', at)) != std::string::npos; at = end + 1)
      seen.push_back(all.substr(at, end - at));
    ASSERT_EQ(seen.size(), ++lines) << all;
    const std::string& options = seen.back();
    EXPECT_EQ(options.rfind(c.copiesSeen, 0), 0u) << options;
    if (c.bin) {
      EXPECT_NE(options.find(c.bin), std::string::npos) << options;
    } else {
      EXPECT_EQ(options.find("media-source"), std::string::npos) << options;
    }
  }
  EXPECT_TRUE(cups.Jobs("labels").empty());
}

TEST_F(WinPrintTest, PrinterChoiceByPort) {
  // a queue on the device the port table maps LPT8 to, and the queue of the recording file
  ASSERT_NO_FATAL_FAILURE(cups.AddQueue("parallel_q", {}, "parallel:/dev/lp7"));
  ASSERT_NO_FATAL_FAILURE(cups.AddRecordingQueue("other"));
  struct Case {
    const char16_t* params;
    const char16_t* port;  // sub-code 31
    const char* queue;     // where the job goes, empty: no job
    int start;             // the job start's answer
  } cases[] = {
      {u"b pdef", u"LPT8:", "parallel_q", 1},
      {u"b pdef", u"lpt8", "parallel_q", 1},
      {u"b def", u"Office Laser (other)", "other", 1},  // a port in parentheses: searched in any mode
      {u"b def", u"other (LPT8:)", "other", 1},         // the printer first, then the port
      {u"b def", u"Nowhere (LPT8:)", "parallel_q", 1},
      {u"b pdef", u"LPT3:", "labels", 1},  // nothing on the port: the default printer
      {u"b def", u"other", "labels", 1},    // without parentheses the default printer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.queue);
    label.printer.FreeLabelDriver(nullptr);
    Load(u"DrvWindows");
    Function(subcode::PaperSize, (PrnWord(kLabel) << 16) | kLabel);
    ASSERT_EQ(Port(c.port), 1);
    ASSERT_EQ(Params(c.params), 1);
    const std::size_t before = cups.Jobs(c.queue).size();
    ASSERT_EQ(Start(c.port), c.start);
    EXPECT_EQ(Line(RECT{10, 10, 100, 30}), 1);
    EXPECT_EQ(End(), 1);
    EXPECT_EQ(cups.Jobs(c.queue).size(), before + 1) << cups.Log();
  }
}

TEST_F(WinPrintTest, PortOnlyChoiceWithoutAQueueFails) {
  // armed print dialog with a label name in the printer-on-port mode: the port alone counts
  ASSERT_EQ(Params(u"b pdef"), 1);
  ASSERT_EQ(Port(u"LPT3:"), 1);
  Function(subcode::JobDriverText);
  EXPECT_EQ(Start(u"LPT3:", 1, u"/labels/box.lbld"), 26);
  EXPECT_EQ(End(), 0);
  EXPECT_TRUE(cups.Jobs("labels").empty());
}

TEST_F(WinPrintTest, DrawingFailureFailsTheJob) {
  Params(u"b def d");
  ASSERT_EQ(Start(), 1);
  EXPECT_EQ(Picture(RECT{40, 40, 0, 0}, 60), 1);
  EXPECT_EQ(Barcode(RECT{60, 140, 400, 260}, 'k', u"123"), 0);  // no such barcode type
  EXPECT_EQ(End(), 0);
  // nothing half drawn was printed
  EXPECT_TRUE(cups.Jobs("labels").empty());
  // the next job prints again
  ASSERT_EQ(Start(), 1);
  EXPECT_EQ(Picture(RECT{40, 40, 0, 0}, 60), 1);
  EXPECT_EQ(End(), 1);
  EXPECT_TRUE(cups.WaitDone("labels"));
}

TEST_F(WinPrintTest, SchedulerStoppedFailsTheJob) {
  Params(u"b def d");
  ASSERT_EQ(Start(), 1);
  EXPECT_EQ(Picture(RECT{40, 40, 0, 0}, 60), 1);
  cups.Stop();
  EXPECT_EQ(End(), 0);
}

TEST_F(WinPrintTest, PageSizeOfTheChosenPrinter) {
  // the raw queue's default page is A4
  Params(u"b def k");
  EXPECT_EQ(label.printer.IO_GetPrintMaxWidth(), 2100);
  EXPECT_EQ(label.printer.IO_GetPrintMaxHeight(), 2970);
}

}  // namespace

namespace {

TEST_F(WinPrintTest, TextExtentsByLinesAndSpacing) {
  Params(u"b def d");
  auto measure = [&](const char16_t* text, int spacing) {
    POINT size{};
    label.printer.IO_FieldCharStep(0, 0, 340, 400, 0, &size, text, spacing);
    return size;
  };
  const POINT one = measure(u"ABC", 0);
  EXPECT_GT(one.x, 0);
  EXPECT_GT(one.y, 30);  // a height of 50 label units in the size codes
  const POINT lines = measure(u"ABC\r\nABCDEF\rA", 0);
  EXPECT_NEAR(lines.y, 3 * one.y, 3);  // line feeds skipped, three lines
  EXPECT_NEAR(lines.x, 2 * one.x, 4);  // the widest line
  const POINT spaced = measure(u"ABC", 410);
  EXPECT_NEAR(spaced.x, one.x + 3 * 10, 4);  // 10 label units after each character
  // the barcode heights: plus 16 percent with the human-readable flag
  EXPECT_EQ(label.printer.IO_GetBarCodeHeight(100, 0, 1), 116);
  EXPECT_EQ(label.printer.IO_GetBarCodeHeight(100, 0, 0), 100);
}

}  // namespace

namespace {

// A picture of `dots` square whose left half is black and right half white.
HBITMAP HalfBlack(int dots) {
  const int rowBytes = (dots + 15) / 16 * 2;
  std::vector<std::uint8_t> bits(std::size_t(rowBytes) * std::size_t(dots), 0);
  for (int y = 0; y < dots; ++y)
    for (int x = dots / 2; x < dots; ++x) bits[std::size_t(y * rowBytes + x / 8)] |= std::uint8_t(0x80 >> (x % 8));
  return CreateBitmap(dots, dots, 1, 1, bits.data());
}

TEST_F(WinPrintTest, TransparentColourForOneBitmapOnly) {
  ASSERT_EQ(Params(u"c def d"), 1);
  Function(subcode::SelectColour, 0);  // black
  ASSERT_EQ(Start(), 1);
  // two black bars, a half-black picture on each; white is transparent for the first only
  EXPECT_EQ(Line(RECT{40, 40, 160, 120}), 1);
  EXPECT_EQ(Line(RECT{240, 40, 360, 120}), 1);
  HBITMAP half = HalfBlack(118);  // 100 label units
  RECT first{50, 50, 0, 0}, second{250, 50, 0, 0};
  Function(subcode::TransparentColour, 0xFFFFFF);
  EXPECT_EQ(label.printer.IO_pBitBltRect(&first, half), 1);
  EXPECT_EQ(label.printer.IO_pBitBltRect(&second, half), 1);
  DeleteObject(half);
  ASSERT_EQ(End(), 1);
  const std::vector<GreyImage> pages = Pages("labels");
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_GT(Ink(pages[0], RECT{110, 60, 140, 110}), 0.97);  // the bar shows through the white half
  EXPECT_LT(Ink(pages[0], RECT{310, 60, 340, 110}), 0.01);  // the second picture's white covers it
}

TEST_F(WinPrintTest, KeptContextAndDropWhenIdle) {
  ASSERT_EQ(Params(u"b def d"), 1);
  Function(subcode::KeepPortOpen, 1);
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(Start(), 1);
    EXPECT_EQ(Line(RECT{10, 10, 100, 30}), 1);
    ASSERT_EQ(End(), 1);
  }
  // sub-code 58 ends the job without its open label: a job of that label alone prints nothing
  ASSERT_EQ(Start(), 1);
  EXPECT_EQ(Line(RECT{10, 10, 100, 30}), 1);
  EXPECT_EQ(Function(subcode::AbortOutput), 1);
  Function(subcode::ReleasePort);
  ASSERT_TRUE(cups.WaitDone("labels")) << cups.Log();
  ASSERT_EQ(cups.Jobs("labels").size(), 2u);
  // the kept context was freed: a new job chooses again, and the labels before the open
  // one print, that one not
  ASSERT_EQ(Start(), 1);
  EXPECT_EQ(Line(RECT{10, 10, 100, 30}), 1);
  ASSERT_EQ(label.printer.IO_NextLabel(), 1);
  EXPECT_EQ(Line(RECT{10, 10, 100, 30}), 1);
  EXPECT_EQ(Function(subcode::AbortOutput), 1);
  ASSERT_TRUE(cups.WaitDone("labels")) << cups.Log();
  ASSERT_EQ(cups.Jobs("labels").size(), 3u);
  const std::vector<GreyImage> pages = Pages("labels", 2);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_GT(Ink(pages[0], RECT{0, 0, 110, 40}), 0.0) << "the label before the open one";
}

// A label too large for a page image of its own fails, and leaves no context or bitmap of
// it behind; the next label of the usual size prints.
TEST_F(WinPrintTest, APageImageTooLargeFailsAndLeavesNothingBehind) {
  ASSERT_EQ(Params(u"b def d sb"), 1);
  ASSERT_EQ(Start(), 1);  // the contexts and objects made once are there from here on
  ASSERT_EQ(End(), 1);
  const std::size_t before = plat::gdi::LiveHandleCount();
  constexpr int kHuge = 60000;  // 6 m: 70866 dots a side at 300 dpi
  Function(subcode::PaperSize, (PrnWord(kHuge) << 16) | kHuge);
  label.printer.IO_StartPrintLabel(u"", nullptr, 1, kHuge, kHuge, 0, 0, 0, 0);
  EXPECT_EQ(End(), 0);
  EXPECT_EQ(plat::gdi::LiveHandleCount(), before);
  Function(subcode::PaperSize, (PrnWord(kLabel) << 16) | kLabel);
  ASSERT_EQ(Start(), 1);
  EXPECT_EQ(Picture(RECT{40, 40, 0, 0}, 60), 1);
  EXPECT_EQ(End(), 1);
  EXPECT_EQ(plat::gdi::LiveHandleCount(), before);
}

}  // namespace
