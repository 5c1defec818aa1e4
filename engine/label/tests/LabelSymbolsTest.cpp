// The label's measures of the symbologies that have modules of their own (Pharmacode,
// Intelligent Mail, GS1 DataBar), against libzint's module grids.
#include <gtest/gtest.h>

#include <zint.h>

#include <cstring>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/label/barcode/BarRecord.h"
#include "engine/label/barcode/SymbolModules.h"
#include "engine/label/tests/LabelTestBase.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/TestPaths.h"
#include "testsupport/zint/ZintReference.h"

namespace {

constexpr char kMailPiece[] = "0123456709498765432101234567891";

struct Bound {
  Bound() { symbols::BindEncoderModules(testsupport::BinDir()); }
  ~Bound() { symbols::BindEncoderModules({}); }
};

// A driver of 8 dots per millimetre.
struct DotsDriver : testsupport::TestDriver {
  void ActualToPrinter(const RECT* in, RECT* out) override {
    *out = RECT{in->left * 8 / 10, in->top * 8 / 10, in->right * 8 / 10, in->bottom * 8 / 10};
  }
};

struct Fixture : labeltest::LabelFixture {
  Fixture() {
    label->SetDriver(&dots);
    tagLABEL_BARCODE bar{};
    bar.barType = 101;
    bar.separatorHeight = 10;
    bar.barHeight = 125;
    label->GetPrinterName(reinterpret_cast<char16_t*>(&bar), subcode::BarcodeRecord, 0);
  }
  DotsDriver dots;
};

testsupport::ZintSymbol Zint(int symbology, const std::string& data) {
  testsupport::ZintOptions o;
  o.symbology = symbology;
  return testsupport::EncodeWithZint(o, data);
}

SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP info{};
  GetObjectW(bitmap, sizeof info, &info);
  return SIZE{info.bmWidth, info.bmHeight};
}

bool Dark(HBITMAP bitmap, int x, int y) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const COLORREF c = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return GetRValue(c) < 128;
}

}  // namespace

TEST(LabelSymbols, WithoutTheirModulesThereIsNoSize) {
  symbols::BindEncoderModules({});
  Fixture f;
  EXPECT_EQ(f.label->MyCalcBarcodeLength(122, 0, 30, 2, u"1234", 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(f.label->MyCalcBarcodeLength(123, 0, 30, 2, u"0123456709498765432101234567891", 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(f.label->MyCalcBarcodeLength(121, 0, 30, 2, u"0195012345678903", 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(f.label->ImbToBitmap(2, 45, 0, u"0123456709498765432101234567891", 0), nullptr);
}

TEST(LabelSymbols, LengthsOfTheModuleSymbologies) {
  Bound bound;
  Fixture f;
  // Pharmacode: libzint's modules at the module width.
  const testsupport::ZintSymbol pharma = Zint(BARCODE_PHARMA, "1234");
  ASSERT_TRUE(pharma.Ok());
  EXPECT_EQ(f.label->MyCalcBarcodeLength(122, 0, 30, 2, u"1234", 0, 0, 0, 0, 0), int(pharma.rows[0].size()) * 2);
  EXPECT_EQ(f.label->MyCalcBarcodeLength(122, 0, 30, 2, u"131071", 0, 0, 0, 0, 0), 0);  // no Pharmacode value
  // Intelligent Mail: 65 bars of the module width, 10 mm high (80 dots) and 80 / 3 apart.
  EXPECT_EQ(f.label->MyCalcBarcodeLength(123, 0, 30, 2, u"0123456709498765432101234567891", 0, 0, 0, 0, 0),
            65 * (2 + 26) - 26);
  // GS1 DataBar Omnidirectional (kind 0): libzint's 96 modules.
  const testsupport::ZintSymbol omni = Zint(BARCODE_DBAR_OMN, "9501234567890");
  ASSERT_TRUE(omni.Ok());
  EXPECT_EQ(f.label->MyCalcBarcodeLength(121, 0x10, 30, 2, u"0195012345678903", 0, 0, 0, 0, 0),
            int(omni.rows.back().size()) * 2);
  // Without a current barcode record nothing is measured.
  labeltest::LabelFixture none;
  EXPECT_EQ(none.label->MyCalcBarcodeLength(122, 0, 30, 2, u"1234", 0, 0, 0, 0, 0), 0);
}

// The picture has libzint's ascenders and descenders; turned, its sides swap and the bar
// height follows the turned square.
TEST(LabelSymbols, IntelligentMailPictureTurned) {
  Bound bound;
  Fixture f;
  HBITMAP upright = f.label->ImbToBitmap(2, 45, 0, u"0123456709498765432101234567891", 0);
  ASSERT_NE(upright, nullptr);
  const int h = 45 * 8 / 10, step = 2 + h / 3;
  const SIZE size = BitmapSize(upright);
  EXPECT_EQ(size.cx, 65 * step - h / 3);
  EXPECT_EQ(size.cy, 3 * (h / 3));
  const testsupport::ZintSymbol z = Zint(BARCODE_USPS_IMAIL, "01234567094987654321-01234567891");
  ASSERT_TRUE(z.Ok() && z.rows.size() == 3);
  for (int i = 0; i < 65; ++i) {
    EXPECT_EQ(Dark(upright, step * i, 1), bool(z.rows[0][std::size_t(2 * i)])) << i;
    EXPECT_EQ(Dark(upright, step * i, size.cy - 2), bool(z.rows[2][std::size_t(2 * i)])) << i;
  }
  HBITMAP turned = f.label->ImbToBitmap(2, 45, 1, u"0123456709498765432101234567891", 0);
  ASSERT_NE(turned, nullptr);
  EXPECT_EQ(BitmapSize(turned).cx, size.cy);
  EXPECT_EQ(BitmapSize(turned).cy, size.cx);
  DeleteObject(upright);
  DeleteObject(turned);
}

// Bars take the colour asked for on white paper; black keeps the monochrome picture.
TEST(LabelSymbols, IntelligentMailPictureInColour) {
  Bound bound;
  Fixture f;
  const char16_t* data = u"0123456709498765432101234567891";
  HBITMAP black = f.label->ImbToBitmap(2, 45, 0, data, 0);
  ASSERT_NE(black, nullptr);
  BITMAP info{};
  GetObjectW(black, sizeof info, &info);
  EXPECT_EQ(info.bmBitsPixel, 1);
  for (const int rotation : {0, 1}) {
    SCOPED_TRACE(rotation);
    HBITMAP red = f.label->ImbToBitmap(2, 45, rotation, data, RGB(200, 16, 40));
    ASSERT_NE(red, nullptr);
    HBITMAP plain = f.label->ImbToBitmap(2, 45, rotation, data, 0);
    const SIZE size = BitmapSize(red);
    ASSERT_EQ(size.cx, BitmapSize(plain).cx);
    ASSERT_EQ(size.cy, BitmapSize(plain).cy);
    HDC dc = CreateCompatibleDC(nullptr);
    HDC mono = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, red), oldMono = SelectObject(mono, plain);
    int bars = 0, mismatches = 0;
    for (int y = 0; y < size.cy; ++y)
      for (int x = 0; x < size.cx; ++x) {
        const COLORREF c = GetPixel(dc, x, y);
        const bool bar = GetRValue(GetPixel(mono, x, y)) < 128;
        bars += bar;
        mismatches += c != (bar ? RGB(200, 16, 40) : RGB(255, 255, 255));
      }
    SelectObject(dc, old);
    SelectObject(mono, oldMono);
    DeleteDC(dc);
    DeleteDC(mono);
    EXPECT_GT(bars, 0);
    EXPECT_EQ(mismatches, 0);
    DeleteObject(red);
    DeleteObject(plain);
  }
  DeleteObject(black);
}
