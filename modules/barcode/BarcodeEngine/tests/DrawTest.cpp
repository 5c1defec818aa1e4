// Drawing through the device context: placement, rotation, text band, the context's state,
// MS7's frame, add-ons beside their symbol, and the older API on top.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"
#include "modules/barcode/BarcodeEngine/tests/DrawHelpers.h"
#include "platform/gdi/DeviceContext.h"

namespace bce::test {
namespace {

using testsupport::GreyImage;

int FirstDarkColumn(const GreyImage& g, int row) {
  for (int x = 0; x < g.width; ++x)
    if (g.at(x, row) < 128) return x;
  return -1;
}

int Dark(const GreyImage& g, int left, int top, int right, int bottom) {
  int n = 0;
  for (int y = std::max(top, 0); y < std::min(bottom, g.height); ++y)
    for (int x = std::max(left, 0); x < std::min(right, g.width); ++x) n += g.at(x, y) < 128;
  return n;
}

TEST(Draw, TooShortRectangleDrawsNothing) {
  DcImage image(100, 60);
  RECT r{0, 0, 50, 40};
  EXPECT_EQ(OVBar_DrawCode128(image.dc(), &r, 0, "Hello World", 30, 0, 0, 0, 0, 10, 10), 0);
  EXPECT_EQ(r.right, 50);
  EXPECT_EQ(Dark(image.Grey(), 0, 0, 100, 60), 0);
}

TEST(Draw, InvalidDataDrawsNothingAndRestoresTheContext) {
  DcImage image(300, 60);
  HGDIOBJ pen = GetCurrentObject(image.dc(), OBJ_PEN);
  HGDIOBJ brush = GetCurrentObject(image.dc(), OBJ_BRUSH);
  SetMapMode(image.dc(), MM_LOMETRIC);
  RECT r{0, 0, 300, -60};
  // The 2 of 5 drawers check every digit before the first bar: no partial symbol.
  EXPECT_EQ(OVBar_DrawIndustrial2_5(image.dc(), &r, 0, "12A4", 30, 30, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(OVBar_DrawCode39(image.dc(), &r, 0, "abc", 30, 30, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(OVBar_DrawUPCE(image.dc(), &r, 0, "2123456", 30, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(OVBar_DrawEAN13(image.dc(), &r, 0, "40063813339", 30, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(GetMapMode(image.dc()), MM_LOMETRIC);
  EXPECT_EQ(GetCurrentObject(image.dc(), OBJ_PEN), pen);
  EXPECT_EQ(GetCurrentObject(image.dc(), OBJ_BRUSH), brush);
  EXPECT_EQ(Dark(image.Grey(), 0, 0, 300, 60), 0);
  // And after a successful drawing in a scaled mapping the context is as it was.
  RECT ok{0, 0, 2000, -300};
  EXPECT_EQ(OVBar_DrawCode39(image.dc(), &ok, 0, "AB", 100, 30, 1, 0, 0, 0, 0), 1);
  EXPECT_EQ(GetMapMode(image.dc()), MM_LOMETRIC);
  EXPECT_EQ(GetCurrentObject(image.dc(), OBJ_PEN), pen);
}

TEST(Draw, WrongCheckDigitIsRefusedAndDrawsNothing) {
  // Each wrong symbol differs from a right one in its last digit only; zxing-cpp and zbar
  // read the right one, which shows where the check digit lies and what it is.
  struct Case {
    int line;
    unsigned code;
    std::string wrong, right, zxingFormat;
  };
  const Case cases[] = {
      {__LINE__, OVBAR_EAN13, "4006381333932", "4006381333931", "EAN-13"},
      {__LINE__, OVBAR_EAN8, "96385075", "96385074", "EAN-8"},
      {__LINE__, OVBAR_UPCA, "036000291453", "036000291452", "UPC-A"},
      {__LINE__, OVBAR_ITF, "00012345678906", "00012345678905", "ITF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(OVBar_CheckOKbarcodeContent(c.code, c.wrong.c_str(), 0), 0);
    EXPECT_EQ(OVBar_CheckOKbarcodeContent(c.code, c.right.c_str(), 0), 1);
    const DcDrawn bad = DrawWithDc(c.code, c.wrong, 2, 0, true, 0, 30, 60, false, 80, 20);
    EXPECT_EQ(bad.result, 0);
    EXPECT_EQ(Dark(bad.image, 0, 0, bad.image.width, bad.image.height), 0);
    const DcDrawn good = DrawWithDc(c.code, c.right, 2, 0, true, 0, 30, 60, false, 80, 20);
    ASSERT_EQ(good.result, 1);
    testsupport::ZxingOptions o;
    o.formats = c.zxingFormat;
    EXPECT_EQ(testsupport::ReadWithZxing(good.image, o).text, c.right);
    EXPECT_EQ(testsupport::ReadWithZbar(good.image).text, c.right);
  }
}

TEST(Draw, RotationOneStartsAtTheTopWithBarsOnTheRight) {
  DcDrawn d = DrawWithDc(OVBAR_CODE128, "ROT", 2, 1, false, 0, 0, 40, false, 60, 5);
  ASSERT_EQ(d.result, 1);
  // The first bar (2 modules of the start character) at the top, hanging from the right side.
  EXPECT_LT(d.image.at(5 + 59, 5), 128);
  EXPECT_LT(d.image.at(5 + 20, 5), 128);
  EXPECT_EQ(Dark(d.image, 5, 5, 5 + 60 - 40, 5 + d.length), 0);  // no text: the band stays white
  EXPECT_EQ(d.rect.bottom, 5 + d.length);
}

TEST(Draw, TextGoesIntoTheBandBelowTheBars) {
  DcDrawn withText = DrawWithDc(OVBAR_CODE39, "TEXT", 2, 0, true, 0, 30, 40, true, 60, 0);
  DcDrawn without = DrawWithDc(OVBAR_CODE39, "TEXT", 2, 0, true, 0, 30, 40, false, 60, 0);
  ASSERT_EQ(withText.result, 1);
  EXPECT_GT(Dark(withText.image, 0, 41, withText.length, 60), 20);
  EXPECT_EQ(Dark(without.image, 0, 41, without.length, 60), 0);
}

TEST(Draw, PrinterNameIsSplitOff) {
  const int flagOnly = int(0x80000000u);
  for (const char* data : {"drvlm1,123456", "DRVLM1,123456", "drvlm1 2,123456", "123456"}) {
    SCOPED_TRACE(data);
    DcImage image(400, 80);
    RECT r{10, 10, 390, 70};
    ASSERT_EQ(OVBar_DrawInterleave2_5(image.dc(), &r, 0, data, 40, 30, flagOnly, 0, 0, 0, 0), 1);
    GreyImage g = image.Grey();
    EXPECT_EQ(Dark(g, 0, 51, 400, 80), 0);  // bit 31 alone: no text
    testsupport::ZxingOptions o;
    o.formats = "ITF";
    auto z = testsupport::ReadWithZxing(g.WithMargin(20), o);
    EXPECT_EQ(z.text, "123456");
  }
}

TEST(Draw, Ean13KeepsRoomForTheFirstDigit) {
  // With text and no quiet zones the symbol starts after 12 % of its own length.
  DcDrawn d = DrawWithDc(OVBAR_EAN13, "4006381333931", 2, 0, false, 0, 0, 50, true, 70, 0);
  ASSERT_EQ(d.result, 1);
  const int room = (95 * 2 * 12 + 50) / 100;  // 12 %, rounded
  EXPECT_EQ(FirstDarkColumn(d.image, 10), room);
  EXPECT_EQ(d.length, 95 * 2 + room);
}

TEST(Draw, UpcABothOutsideDigitsBottom) {
  DcDrawn d = DrawWithDc(OVBAR_UPCA, "036000291452", 2, 0, false, 0x0101, 0, 50, true, 70, 0);
  ASSERT_EQ(d.result, 1);
  int symbol = 95 * 2, outside = (symbol * 9 + 50) / 100;
  EXPECT_EQ(FirstDarkColumn(d.image, 10), outside);
  EXPECT_EQ(d.rect.right, outside + symbol + outside);
}

TEST(Draw, Ms7ShrinksTheRectangleAndPaintsTheFrame) {
  DcImage image(320, 120);
  RECT r{0, 0, 300, 100};
  ASSERT_EQ(OVBar_DrawMS7(image.dc(), &r, 0, "96385074", 60, 0, 1, 0, 8, 0), 1);
  EXPECT_EQ(r.left, 8);
  EXPECT_EQ(r.top, 8);
  EXPECT_EQ(r.bottom, 92);
  GreyImage g = image.Grey();
  EXPECT_LT(g.at(1, 1), 128);
  EXPECT_LT(g.at(298, 98), 128);
  testsupport::ZxingOptions o;
  o.formats = "EAN-8";
  auto z = testsupport::ReadWithZxing(g.WithMargin(20), o);
  EXPECT_EQ(z.text, "96385074");
}

TEST(Draw, AddOnsBesideEan13ReadBack) {
  for (const char* addOn : {"12", "52495"}) {
    SCOPED_TRACE(addOn);
    const int m = 2, height = 80;
    int mainLength = OVBar_CalcBarcodeLength(OVBAR_EAN13, 0, m, "4006381333931", 0, 0, 11, 7);
    bool five = std::strlen(addOn) == 5;
    int addLength = OVBar_CalcBarcodeLength(five ? OVBAR_ADDON5 : OVBAR_ADDON2, 0, m, addOn, 0, 0, 0, 7);
    DcImage image(mainLength + addLength + 20, height + 20);
    RECT main{10, 10, 10 + mainLength, 10 + height};
    ASSERT_EQ(OVBar_DrawEAN13(image.dc(), &main, 0, "4006381333931", height - 10, 0, 0, 0, 0, 11, 7), 1);
    RECT add{main.right, 10, main.right + addLength, 10 + height};
    auto fn = five ? OVBar_DrawAddOn5 : OVBar_DrawAddOn2;
    ASSERT_EQ(fn(image.dc(), &add, 0, addOn, height - 15, 0, 1, 0, 0, 0, 7), 1);
    testsupport::ZxingOptions o;
    o.formats = "EAN-13";
    o.readAddOn = true;
    auto z = testsupport::ReadWithZxing(image.Grey(), o);
    EXPECT_TRUE(z.ok) << z.error;
    EXPECT_EQ(z.text, std::string("4006381333931 ") + addOn);
  }
}

TEST(OldApi, TablesOfTheCodes) {
  const int lengths[] = {0, 0, 0, 13, 8, 0, 0, 0, 12, 7, 2, 5, 0, 0, 9, 0, 0, 8, 14, 0, 0};
  for (unsigned code = 0; code <= 20; ++code) {
    SCOPED_TRACE(code);
    EXPECT_EQ(Bar_GetDataLengthFromType(code), lengths[code]);
    bool compulsory = code == 3 || code == 4 || code == 8 || (code >= 14 && code <= 18);
    bool possible = code <= 6 || code == 8 || code == 12 || (code >= 14 && code <= 18);
    EXPECT_EQ(Bar_IsCheckDigitCompulsory(code), compulsory);
    EXPECT_EQ(Bar_IsCheckDigitPossible(code), possible);
  }
}

TEST(OldApi, CheckDigitsInData) {
  char ean[] = "4006381333931";
  EXPECT_EQ(Bar_DataHasOkChkDigit(OVBAR_EAN13, ean, 0), 1);
  EXPECT_EQ(Bar_MakeChkDigitsInData(OVBAR_EAN13, 0, ean, sizeof ean), 0);
  EXPECT_STREQ(ean, "4006381333931");
  char wrong[] = "4006381333932";
  EXPECT_EQ(Bar_DataHasOkChkDigit(OVBAR_EAN13, wrong, 0), 0);
  EXPECT_EQ(Bar_MakeChkDigitsInData(OVBAR_EAN13, 0, wrong, sizeof wrong), 1);
  EXPECT_STREQ(wrong, "4006381333931");
  char codabar[] = "A12340B";
  EXPECT_EQ(Bar_MakeChkDigitsInData(OVBAR_CODABAR, 0, codabar, sizeof codabar), 1);
  EXPECT_STREQ(codabar, "A12345B");
  EXPECT_EQ(Bar_DataHasOkChkDigit(OVBAR_CODABAR, codabar, 0), 1);
  // MSI with two check digits: short data is filled up, and the buffer's size is kept.
  char msi[8] = "8";
  EXPECT_EQ(Bar_MakeChkDigitsInData(OVBAR_MSI, 0x08, msi, sizeof msi), 1);
  EXPECT_EQ(std::strlen(msi), 3u);
  EXPECT_EQ(Bar_DataHasOkChkDigit(OVBAR_MSI, msi, 0x08), 1);
  char tiny[2] = "8";
  EXPECT_EQ(Bar_MakeChkDigitsInData(OVBAR_MSI, 0x08, tiny, sizeof tiny), 0);
  EXPECT_STREQ(tiny, "8");
  // Modulus 11 without a digit for the check value 10.
  char none[] = "00060";
  EXPECT_EQ(Bar_MakeChkDigitsInData(OVBAR_MSI, 0x10, none, sizeof none), 0);
  // Code 93: the two check characters at the end.
  char internal[OVBAR_CODE93_BUFFER];
  int ok;
  OVBar_MakeInternalCode93(internal, "TEST93", &ok);
  int checks = OVBar_GetCode93ChkDigit(internal + 1);
  std::string c93 = std::string("TEST93") + char(checks & 0xFF) + char(checks >> 8);
  EXPECT_EQ(Bar_DataHasOkChkDigit(OVBAR_CODE93, c93.c_str(), 0), 1);
  // GS1: only with the identifier option.
  EXPECT_EQ(Bar_DataHasOkChkDigit(OVBAR_EAN128, "0195011015300000", 2), 0);
  EXPECT_EQ(Bar_DataHasOkChkDigit(OVBAR_EAN128, "0195011015300000", 0), 1);
}

TEST(OldApi, BitmapAndDisplay) {
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(Bar_DisplayBarcode(19, screen, 0, 0, 200, 50, 30, 40, 0, 0, "123", 0x10, 0, 0, 0), 0);
  ReleaseDC(nullptr, screen);
  HBITMAP b27 = Bar_BarToBitmap(OVBAR_CODE39, nullptr, 300, 60, 27, 40, 0, 0, "AB12", 0, 0, 0, 0);
  HBITMAP b30 = Bar_BarToBitmap(OVBAR_CODE39, nullptr, 300, 60, 30, 40, 0, 0, "AB12", 0, 0, 0, 0);
  ASSERT_NE(b27, nullptr);
  ASSERT_NE(b30, nullptr);
  BITMAP bm{};
  GetObject(b27, sizeof bm, &bm);
  std::vector<unsigned char> p27(std::size_t(bm.bmWidthBytes) * 60), p30(p27.size());
  GetBitmapBits(b27, LONG(p27.size()), p27.data());
  GetBitmapBits(b30, LONG(p30.size()), p30.data());
  EXPECT_EQ(p27, p30);  // a ratio of 27 is drawn as 30
  DeleteObject(b27);
  DeleteObject(b30);
  EXPECT_EQ(Bar_BarToBitmap(OVBAR_CODE39, nullptr, 300, 60, 30, 40, 0, 0, "abc", 0, 0, 0, 0), nullptr);
  EXPECT_EQ(Bar_BarToBitmap(OVBAR_CODE39, nullptr, 0, 60, 30, 40, 0, 0, "AB", 0, 0, 0, 0), nullptr);
  int w = 0, h = 0;
  Bar_CalcBarcodeRectangle(OVBAR_MS7, 1, 100, 0, 2, "96385074", 1, 0, 0, 0, &w, &h);
  EXPECT_EQ(h, 67 * 2 + 28 * 2 + 16);
  EXPECT_EQ(w, 125 + 16);
}

// A refused symbol and a drawn one (with and without its text line) leave no context,
// bitmap, brush, pen or font alive but the bitmap handed back.
TEST(OldApi, DrawingLeavesNoObjectAlive) {
  DeleteObject(Bar_BarToBitmap(OVBAR_CODE39, nullptr, 300, 60, 30, 40, 0, 0, "AB12", 0, 0, 0, 0));  // stock objects
  const std::size_t before = plat::gdi::LiveHandleCount();
  EXPECT_EQ(Bar_BarToBitmap(OVBAR_CODE39, nullptr, 300, 60, 30, 40, 0, 0, "abc", 0, 0, 0, 0), nullptr);
  EXPECT_EQ(plat::gdi::LiveHandleCount(), before);
  for (int textFlags : {0, 1, 2}) {
    HBITMAP drawn = Bar_BarToBitmap(OVBAR_CODE39, nullptr, 300, 60, 30, 40, textFlags, 0, "AB12", 0, 0, 0, 0);
    ASSERT_NE(drawn, nullptr) << textFlags;
    EXPECT_EQ(plat::gdi::LiveHandleCount(), before + 1) << textFlags;
    DeleteObject(drawn);
    EXPECT_EQ(plat::gdi::LiveHandleCount(), before) << textFlags;
  }
}

}  // namespace
}  // namespace bce::test

namespace bce::test {
namespace {

// Threads drawing on contexts of their own at the same time get the same symbols as one
// thread alone.
TEST(Draw, ThreadsOnTheirOwnContexts) {
  DcDrawn reference = DrawWithDc(OVBAR_CODE128, "Thread 0123456789", 2, 0, true, 0, 0, 40, true, 60, 4);
  ASSERT_EQ(reference.result, 1);
  std::vector<std::thread> threads;
  std::atomic<int> mismatches{0};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 10; ++i) {
        DcDrawn d = DrawWithDc(OVBAR_CODE128, "Thread 0123456789", 2, 0, true, 0, 0, 40, true, 60, 4);
        if (d.result != 1 || d.image.pixels != reference.image.pixels) ++mismatches;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
}  // namespace bce::test
