// Printer contexts: documents of drawn pages printed to a file and through a private CUPS
// scheduler whose queue prints to a file; the pages are rendered back by pdftoppm (poppler,
// which no one here wrote) and the drawn rectangle and barcode are found on them, the
// barcode read by zxing-cpp.
#include <gtest/gtest.h>
#include <zint.h>

#include <filesystem>
#include <fstream>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/TempFolder.h"
#include "testsupport/barcode/Decoders.h"
#include "testsupport/cups/PdfPages.h"
#include "testsupport/cups/PrivateCups.h"
#include "testsupport/zint/ZintReference.h"

namespace {

namespace fs = std::filesystem;
using testsupport::GreyImage;
using testsupport::PrivateCups;
using testsupport::RenderPdf;
using testsupport::ShellQuote;
using testsupport::TempFolder;

constexpr char kBarcodeText[] = "ORV-12345";
constexpr RECT kBox{40, 30, 240, 90};  // printable-area pixels
constexpr int kBarsX = 40, kBarsY = 140, kModule = 3, kBarsHeight = 120;

// A filled box and a Code 128 symbol, its modules from libzint, drawn as bars.
void DrawLabel(HDC dc) {
  FillRect(dc, &kBox, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  testsupport::ZintOptions o;
  o.symbology = BARCODE_CODE128;
  testsupport::ZintSymbol s = testsupport::EncodeWithZint(o, kBarcodeText);
  ASSERT_TRUE(s.Ok()) << s.error;
  ASSERT_FALSE(s.rows.empty());
  const std::vector<bool>& row = s.rows[0];
  for (std::size_t m = 0; m < row.size(); ++m) {
    if (!row[m]) continue;
    RECT bar{LONG(kBarsX + int(m) * kModule), kBarsY, LONG(kBarsX + int(m + 1) * kModule), kBarsY + kBarsHeight};
    FillRect(dc, &bar, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
}

// The drawn box where the printable area lies on the sheet, and the barcode read back.
void ExpectLabel(const GreyImage& page, int offX, int offY) {
  ASSERT_GT(page.width, kBox.right + offX);
  auto dark = [&](int x, int y) { return page.at(x + offX, y + offY) < 128; };
  // The box's ink, searched around where it belongs: within a pixel of its place.
  int left = -1, right = -1;
  for (int x = kBox.left - 10; x < kBox.right + 10; ++x)
    if (dark(x, (kBox.top + kBox.bottom) / 2)) {
      if (left < 0) left = x;
      right = x + 1;
    }
  int top = -1, bottom = -1;
  for (int y = kBox.top - 10; y < kBox.bottom + 10; ++y)
    if (dark((kBox.left + kBox.right) / 2, y)) {
      if (top < 0) top = y;
      bottom = y + 1;
    }
  EXPECT_NEAR(left, kBox.left, 1);
  EXPECT_NEAR(right, kBox.right, 1);
  EXPECT_NEAR(top, kBox.top, 1);
  EXPECT_NEAR(bottom, kBox.bottom, 1);
  EXPECT_FALSE(dark(kBox.left - 5, kBox.top - 5));
  testsupport::ZxingOptions o;
  o.formats = "Code128";
  testsupport::Decoded d = testsupport::ReadWithZxing(page, o);
  EXPECT_TRUE(d.ok) << d.error;
  EXPECT_EQ(d.text, kBarcodeText);
}

DOCINFOW DocInfo(const std::u16string& name, const std::u16string* output) {
  DOCINFOW di{};
  di.cbSize = sizeof di;
  di.lpszDocName = name.c_str();
  di.lpszOutput = output ? output->c_str() : nullptr;
  return di;
}

std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Prints `pages` pages of the label; ends with AbortDoc instead of EndDoc when asked.
void PrintPages(HDC dc, const DOCINFOW& di, int pages, bool abort) {
  ASSERT_GT(StartDocW(dc, &di), 0);
  for (int p = 0; p < pages; ++p) {
    ASSERT_GT(StartPage(dc), 0);
    DrawLabel(dc);
    ASSERT_GT(EndPage(dc), 0);
  }
  if (abort)
    ASSERT_GT(AbortDoc(dc), 0);
  else
    ASSERT_GT(EndDoc(dc), 0);
}

TEST(PrinterDc, PrintsToAFileWithoutAQueue) {
  TempFolder tmp;
  const int offX = 12, offY = 20;
  HDC dc = plat::gdi::CreatePrinterDC(203, 203, 780, 1180, offX, offY);
  ASSERT_NE(dc, nullptr);
  const std::u16string out = Wide((tmp / "label.pdf").string()), name = u"Label";
  PrintPages(dc, DocInfo(name, &out), 2, false);
  std::vector<GreyImage> pages = RenderPdf(tmp / "label.pdf", 203, tmp.path());
  ASSERT_EQ(pages.size(), 2u);
  for (const GreyImage& page : pages) {
    // The sheet's size in points, rounded up to whole pixels by the renderer.
    EXPECT_NEAR(page.width, 780 + 2 * offX, 1);
    EXPECT_NEAR(page.height, 1180 + 2 * offY, 1);
    ExpectLabel(page, offX, offY);
  }
  // Aborted: neither the file nor a part of it stays.
  const std::u16string aborted = Wide((tmp / "aborted.pdf").string());
  PrintPages(dc, DocInfo(name, &aborted), 1, true);
  EXPECT_FALSE(fs::exists(tmp / "aborted.pdf"));
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(tmp.path())) ++files;
  EXPECT_EQ(files, 1u);  // label.pdf
  // Without an output file and without a queue there is nowhere to print.
  const DOCINFOW nowhere = DocInfo(name, nullptr);
  EXPECT_EQ(StartDocW(dc, &nowhere), SP_ERROR);
  EXPECT_EQ(StartPage(dc), SP_ERROR);
  DeleteDC(dc);
}

// A 4 x 6 inch label queue at 203 dots per inch with margins.
constexpr const char* kPpd =
    "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
    "*LanguageEncoding: ISOLatin1\n*PCFileName: \"LABEL.PPD\"\n*Manufacturer: \"Test\"\n*Product: \"(Label)\"\n"
    "*ModelName: \"Test Label\"\n*ShortNickName: \"Test Label\"\n*NickName: \"Test Label\"\n"
    "*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: False\n*DefaultColorSpace: Gray\n"
    "*FileSystem: False\n*Throughput: \"1\"\n*TTRasterizer: Type42\n"
      // The printer takes PDF: the scheduler's one filter writes the pages to the file.
    "*cupsFilter2: \"application/vnd.cups-pdf application/pdf 0 -\"\n"
    "*OpenUI *PageSize: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n*DefaultPageSize: w288h432\n"
    "*PageSize w288h432/4x6in: \"<</PageSize[288 432]>>setpagedevice\"\n*CloseUI: *PageSize\n"
    "*OpenUI *PageRegion: PickOne\n*OrderDependency: 10 AnySetup *PageRegion\n*DefaultPageRegion: w288h432\n"
    "*PageRegion w288h432/4x6in: \"<</PageSize[288 432]>>setpagedevice\"\n*CloseUI: *PageRegion\n"
    "*DefaultImageableArea: w288h432\n*ImageableArea w288h432/4x6in: \"9 18 279 423\"\n"
    "*DefaultPaperDimension: w288h432\n*PaperDimension w288h432/4x6in: \"288 432\"\n"
    "*OpenUI *Resolution: PickOne\n*OrderDependency: 10 AnySetup *Resolution\n*DefaultResolution: 203dpi\n"
    "*Resolution 203dpi/203 dpi: \"<</HWResolution[203 203]>>setpagedevice\"\n*CloseUI: *Resolution\n";

TEST(PrinterDc, PrintsThroughAPrivateCupsQueue) {
  TempFolder tmp;
  PrivateCups cups(tmp);
  ASSERT_NO_FATAL_FAILURE(cups.Start());
  ASSERT_NO_FATAL_FAILURE(cups.AddQueue("label", kPpd));
  // The context answers from the queue: 4 x 6 inches at 203 dpi, margins of 9 points at
  // the sides and top and 18 points at the bottom.
  HDC dc = CreateDCW(nullptr, u"label", nullptr, nullptr);
  ASSERT_NE(dc, nullptr) << cups.Log();
  EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 203);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 203);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 812);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), 1218);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), 25);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETY), 25);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 812 - 25 - 25);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 1218 - 25 - 51);
  EXPECT_EQ(CreateDCW(nullptr, u"no-such-queue", nullptr, nullptr), nullptr);

  // An aborted document leaves no job.
  const std::u16string name = u"Label job";
  PrintPages(dc, DocInfo(name, nullptr), 1, true);
  EXPECT_EQ(cups.Jobs("label").size(), 0u);
  EXPECT_FALSE(fs::exists(cups.Output("label")));

  // A finished one arrives as one job; its pages carry the drawing.
  PrintPages(dc, DocInfo(name, nullptr), 2, false);
  ASSERT_TRUE(cups.WaitDone("label")) << cups.Log();
  EXPECT_EQ(cups.Jobs("label").size(), 1u);
  std::vector<GreyImage> pages = RenderPdf(cups.Output("label"), 203, tmp.path());
  ASSERT_EQ(pages.size(), 2u) << cups.Log();
  for (const GreyImage& page : pages) {
    EXPECT_NEAR(page.width, 812, 1);
    EXPECT_NEAR(page.height, 1218, 1);
    ExpectLabel(page, 25, 25);
  }

  // Turned to landscape between documents: the sheet's sides change places.
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  mode.dmFields = DM_ORIENTATION;
  mode.dmOrientation = DMORIENT_LANDSCAPE;
  ASSERT_EQ(ResetDCW(dc, &mode), dc);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 1218);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), 812);
  DeleteDC(dc);
  cups.Stop();
}

}  // namespace
