// Sizes the ZPL driver gives for printer fonts, texts and printer barcodes (model 105S6,
// 6 dots a millimetre: one dot is 100 / 60 label units).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "PrinterDrivers/drvzpl/tests/ZplDriverFixture.h"
#include "PrinterDrivers/framework/OldBarcodeRecord.h"
#include "platform/gdi/Gdi.h"
#include "platform/module/EntryGuard.h"
#include "platform/module/Module.h"
#include "testsupport/TestPaths.h"

namespace {

using ZplMetrics = ZplDriverTest;

TEST_F(ZplMetrics, PrinterFontTextExtents) {
  Params(u"");
  struct Case {
    int font, xValue, yValue, spacing;
    const char16_t* text;
    POINT expected;
  } cases[] = {
      {102, 302, 352, 400, u"ABC", {113, 60}},      // 3 x 2 x 10 + 2 x 2 x 2 = 68 dots wide, 2 x 18 high
      {102, 302, 352, 400, u"AB\r\nC", {73, 120}},  // the wider line, two lines high
      {102, 302, 352, 403, u"ABC", {127, 60}},      // 3 x 2 units (4 dots) more between characters
      {42, 301, 351, 400, u"AB", {18, 15}},         // below 100: measured as font 100 (9 x 5, gap 1)
      {102, 302, 352, 400, u"", {0, 60}},           // no character: one line high, no width
      {102, 302, 352, 400, u"AB\r", {73, 120}},     // a last line end starts an empty line
      {102, 302, 352, 400, u"A\nB", {73, 60}},      // a line feed alone is no character
  };
  for (const Case& c : cases) {
    POINT out{};
    label.printer.IO_FieldCharStep(0, c.font, c.xValue, c.yValue, 0, &out, c.text, c.spacing);
    EXPECT_EQ(out.x, c.expected.x) << c.font << " " << c.spacing;
    EXPECT_EQ(out.y, c.expected.y) << c.font << " " << c.spacing;
  }
}

TEST_F(ZplMetrics, BarcodeLengthsAndHeights) {
  Params(u"");
  EXPECT_EQ(label.printer.IO_GetBarCodeHeight(100, 302, 1), 125);
  EXPECT_EQ(label.printer.IO_GetBarCodeHeight(100, 302, 0), 100);
  // EAN-13 and EAN-8 (the kept description's type) reach five modules deeper: with module
  // width code 303, 15 dots, 25 units
  for (int type : {103, 104, 101}) {
    tagOLD_LABEL_BARCODE record{};
    record.barType = std::uint16_t(type);
    EXPECT_EQ(label.printer.IO_GetPrinterName(ToPrnWord(&record), subcode::BarcodeRecord, 0), 1);
    const bool deeper = type != 101;
    EXPECT_EQ(label.printer.IO_GetBarCodeHeight(100, 303, 0), deeper ? 125 : 100) << type;
    EXPECT_EQ(label.printer.IO_GetBarCodeHeight(100, 303, 1), 125) << type;
  }
  EXPECT_EQ(label.printer.IO_GetBarCodeWidth(107, 200, 302, 5, u"12345"), 0);
  EXPECT_EQ(label.printer.IO_GetBarCodeWidth(99, 200, 302, 5, u"12345"), 0);
  // type 105: N = 333 units (200 dots), S = 2 x (5 x 14 + 18) = 176
  EXPECT_EQ(label.printer.IO_GetBarCodeWidth(105, 200, 302, 5, u"12345"), 293);
  // others: the engine's length (here 2 dots a character) in label units
  EXPECT_EQ(label.printer.IO_GetBarCodeWidth(103, 201, 302, 12, u"590123412345"), 40);
  EXPECT_EQ(label.lengthAsked[0], 103);
  EXPECT_EQ(label.lengthAsked[1], 2);
  EXPECT_EQ(label.lengthAsked[2], 25);
}

TEST_F(ZplMetrics, ScreenFontForAPrinterFont) {
  Params(u"");
  auto font = reinterpret_cast<HFONT>(label.printer.IO_FieldFont(0, u"", 102, 302, 352, 0x1008, 1, 400));
  ASSERT_TRUE(font);
  LOGFONTW lf{};
  ASSERT_GT(GetObject(font, sizeof lf, &lf), 0);
  EXPECT_EQ(lf.lfHeight, 90);  // 110 % of 82 units (49 dots)
  EXPECT_EQ(lf.lfWidth, 38);   // 23 dots
  EXPECT_EQ(lf.lfEscapement, 2700);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_EQ(lf.lfUnderline, 1);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(lf.lfFaceName)), u"Courier New");
  DeleteObject(font);
}

TEST_F(ZplMetrics, PrinterFontSizeExport) {
  auto module = plat::Module::Open(std::filesystem::path(testsupport::BinDir()) / "DrvZpl.d32");
  ASSERT_TRUE(module);
  auto size = module->Get<PrnWord (*)(std::int32_t*, int, int, int)>("GetPrinterFontSize");
  ASSERT_TRUE(size);
  std::int32_t out[2] = {};
  ASSERT_EQ(size(out, 101, 302, 352), 1u);
  EXPECT_EQ(out[0], 30);  // MulDiv(2 x 7, 130, 100) = 18 dots
  EXPECT_EQ(out[1], 57);  // MulDiv(2 x 11, 155, 100) = 34 dots
  ASSERT_EQ(size(out, 109, 0x4000 + 50, 380), 1u);
  EXPECT_EQ(out[0], 50);
  EXPECT_EQ(out[1], 30);
  EXPECT_EQ(size(nullptr, 101, 302, 352), 0u);
  // a failure inside stops at the module's edge: the failure answer, out untouched
  plat::SetEntryFaultForTest([](std::string_view, std::string_view entry) {
    if (entry == "GetPrinterFontSize") throw std::runtime_error("font table gone");
  });
  std::int32_t untouched[2] = {-1, -1};
  EXPECT_EQ(size(untouched, 101, 302, 352), 0u);
  plat::SetEntryFaultForTest(nullptr);
  EXPECT_EQ(untouched[0], -1);
  EXPECT_EQ(untouched[1], -1);
  EXPECT_EQ(size(untouched, 101, 302, 352), 1u);
}

}  // namespace

namespace {

// A rectangle to dots and back, for models of each resolution (dots per 10 mm).
TEST_F(ZplMetrics, RectanglesConvertAxisByAxis) {
  for (const auto& [model, dpi] : {std::pair{u"105S6", 60}, std::pair{u"S4M_8", 80}, std::pair{u"105S12", 118},
                                   std::pair{u"110PAX3-24", 236}}) {
    SCOPED_TRACE(dpi);
    Params(model);
    ExpectRectangleConverts(label, dpi, 100, dpi, 100);
  }
}

}  // namespace
