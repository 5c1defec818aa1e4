// PDF417 through the plug-in's entry point: zxing-cpp reads back what it draws at every
// angle, the drawn extent is the size it reports, rows and columns follow the record, and
// bad records are refused.
#include <gtest/gtest.h>

#include <zint.h>

#include <algorithm>
#include <string>
#include <vector>

#include "modules/barcode/2DBarDll/StackedEnc/StackedEnc.h"
#include "modules/barcode/common/tests/ToGrey.h"
#include "testsupport/zint/ZintReference.h"

namespace {

PDFData PdfRecord(int moduleWidth, int moduleHeight, int rows, int level, int angle = 0) {
  PDFData r{};
  r.moduleWidth = std::int16_t(moduleWidth);
  r.moduleHeight = std::int16_t(moduleHeight);
  r.rows = std::int16_t(rows);
  r.level = std::int16_t(level);
  r.angle = std::int16_t(angle);
  r.check = kPdfDataCheck;
  return r;
}

struct Extent {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

Extent DarkExtent(const ovnbar::MonoBitmap& b) {
  Extent e;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.IsBlack(x, y)) {
        e.left = std::min(e.left, x);
        e.top = std::min(e.top, y);
        e.right = std::max(e.right, x);
        e.bottom = std::max(e.bottom, y);
      }
  return e;
}

}  // namespace

TEST(StackedEnc, DrawnSymbolsReadBackAndFillTheReportedSize) {
  struct Case {
    int line;
    std::string text;
    std::string expected;  // zxing-cpp's text
    int moduleWidth, moduleHeight, rows, level, angle;
  };
  const Case cases[] = {
      {__LINE__, "Orvane PDF417 0123456789", "Orvane PDF417 0123456789", 2, 6, 6, 2, 0},
      {__LINE__, "Orvane PDF417 0123456789", "Orvane PDF417 0123456789", 2, 6, 6, 2, 90},
      {__LINE__, "Orvane PDF417 0123456789", "Orvane PDF417 0123456789", 2, 6, 6, 2, 180},
      {__LINE__, "Orvane PDF417 0123456789", "Orvane PDF417 0123456789", 2, 6, 6, 2, 270},
      {__LINE__, "a~]b~~c", "a\x1D" "b~c", 3, 9, 0, 0, 0},
      {__LINE__, std::string(300, 'X'), std::string(300, 'X'), 2, 4, 3, 5, 0},  // rows raised to fit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    PDFData r = PdfRecord(c.moduleWidth, c.moduleHeight, c.rows, c.level, c.angle);
    r.x = 10;
    r.y = 12;
    const bool turned = c.angle == 90 || c.angle == 270;
    ASSERT_EQ(pdf417Draw(nullptr, &r, c.text.c_str(), int(c.text.size())), kPdfOk);
    const int w = turned ? r.height : r.width, h = turned ? r.width : r.height;
    bartest::Canvas canvas(w + 30, h + 30);
    SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));  // the encoder draws with the context's brush
    ASSERT_EQ(pdf417Draw(canvas.dc(), &r, c.text.c_str(), int(c.text.size())), kPdfOk);
    const ovnbar::MonoBitmap pixels = canvas.Pixels();
    const Extent e = DarkExtent(pixels);
    EXPECT_EQ(e.left, 10);
    EXPECT_EQ(e.top, 12);
    EXPECT_EQ(e.right - e.left + 1, w);
    EXPECT_EQ(e.bottom - e.top + 1, h);
    EXPECT_EQ(r.width, (17 * r.columns + 69) * c.moduleWidth);
    EXPECT_EQ(r.height, r.rows * c.moduleHeight);
    if (c.rows) {
      EXPECT_GE(r.rows, c.rows);
    }
    testsupport::ZxingOptions o;
    o.formats = "PDF417";
    const testsupport::Decoded z = testsupport::ReadWithZxing(bartest::ToGrey(pixels, 10), o);
    EXPECT_TRUE(z.ok) << z.error;
    EXPECT_EQ(z.text, c.expected);
  }
}

TEST(StackedEnc, RowsOrFixedColumnsAsLibzintLaysThemOut) {
  struct Case {
    int line;
    int rows, columns, fixed, level;
    int zintColumns, zintRows;  // zint's options for the same layout
  };
  const Case cases[] = {
      {__LINE__, 6, 0, 0, 2, 0, 6},   {__LINE__, 10, 0, 0, 0, 0, 10}, {__LINE__, 0, 4, 1, 2, 4, 0},
      {__LINE__, 6, 4, 0, 2, 0, 6},  // columns count only with the fixed-width flag
      {__LINE__, 1, 0, 0, 3, 0, 3},  // below the 3 rows of the symbology
  };
  const std::string text = "Label 42: PDF417 rows and columns";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    PDFData r = PdfRecord(1, 3, c.rows, c.level);
    r.columns = std::int16_t(c.columns);
    r.fixedWidth = std::uint8_t(c.fixed);
    ASSERT_EQ(pdf417Draw(nullptr, &r, text.c_str(), int(text.size())), kPdfOk);
    testsupport::ZintOptions o;
    o.symbology = BARCODE_PDF417;
    o.inputMode = DATA_MODE;
    o.option1 = c.level;
    o.option2 = c.zintColumns;
    o.option3 = c.zintRows;
    const testsupport::ZintSymbol z = testsupport::EncodeWithZint(o, text);
    ASSERT_TRUE(z.Ok()) << z.error;
    EXPECT_EQ(r.rows, int(z.rows.size()));
    EXPECT_EQ(r.width, int(z.rows[0].size()));
    if (c.fixed) {
      EXPECT_EQ(r.columns, c.columns);
    }
  }
}

// Every pixel drawn is the module libzint lays out there: each module a block of the
// record's module width and height, turned by the angle, and nothing else dark. Symbols of
// many lengths (runs ending on and across 64-module words), sizes and angles.
TEST(StackedEnc, PixelsAreLibzintsModulesScaledAndTurned) {
  struct Case {
    int line;
    std::string text;
    int moduleWidth, moduleHeight, rows, level, angle;
  };
  std::vector<Case> cases = {
      {__LINE__, "A", 1, 1, 0, 0, 0},
      {__LINE__, "Orvane PDF417 0123456789", 2, 6, 6, 2, 0},
      {__LINE__, "Orvane PDF417 0123456789", 3, 4, 0, 3, 90},
      {__LINE__, "Orvane PDF417 0123456789", 1, 3, 10, 1, 180},
      {__LINE__, "Orvane PDF417 0123456789", 2, 5, 0, 2, 270},
      {__LINE__, std::string(700, 'Q'), 1, 2, 0, 4, 0},
  };
  for (int n = 1; n <= 120; n += 7)
    cases.push_back({__LINE__, std::string(std::size_t(n), char('a' + n % 26)) + "-" + std::to_string(n * 7919),
                     1 + n % 3, 2 + n % 5, 0, n % 5, 90 * (n % 4)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    SCOPED_TRACE(c.text.size());
    PDFData r = PdfRecord(c.moduleWidth, c.moduleHeight, c.rows, c.level, c.angle);
    r.x = 3;
    r.y = 5;
    ASSERT_EQ(pdf417Draw(nullptr, &r, c.text.c_str(), int(c.text.size())), kPdfOk);
    testsupport::ZintOptions o;
    o.symbology = BARCODE_PDF417;
    o.inputMode = DATA_MODE;
    o.option1 = c.level;
    o.option3 = c.rows ? c.rows : 0;
    const testsupport::ZintSymbol z = testsupport::EncodeWithZint(o, c.text);
    ASSERT_TRUE(z.Ok()) << z.error;
    ASSERT_EQ(int(z.rows.size()), r.rows);
    const int w = r.width, h = r.height, turned = c.angle == 90 || c.angle == 270;
    bartest::Canvas canvas((turned ? h : w) + 8, (turned ? w : h) + 10);
    SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
    ASSERT_EQ(pdf417Draw(canvas.dc(), &r, c.text.c_str(), int(c.text.size())), kPdfOk);
    const ovnbar::MonoBitmap pixels = canvas.Pixels();
    int wrong = 0;
    for (int y = 0; y < pixels.Height(); ++y)
      for (int x = 0; x < pixels.Width(); ++x) {
        // the point of the unturned symbol this pixel shows
        int ux = x - 3, uy = y - 5;
        if (c.angle == 90) ux = y - 5, uy = h - 1 - (x - 3);
        if (c.angle == 180) ux = w - 1 - (x - 3), uy = h - 1 - (y - 5);
        if (c.angle == 270) ux = w - 1 - (y - 5), uy = x - 3;
        const bool inside = ux >= 0 && uy >= 0 && ux < w && uy < h;
        const bool dark = inside && z.rows[std::size_t(uy / c.moduleHeight)][std::size_t(ux / c.moduleWidth)];
        if (pixels.IsBlack(x, y) != dark && ++wrong <= 3) ADD_FAILURE() << "pixel " << x << "," << y;
      }
    EXPECT_EQ(wrong, 0);
  }
}

// The data code words follow from the compaction rules of the symbology (a text pair per
// word, 15 words for 44 digits after the numeric latch, 5 words for 6 bytes after the byte
// latch, the length descriptor first); the rest of the grid before the error correction
// words is padding.
TEST(StackedEnc, DataAndPaddingWordsAreCountedApart) {
  struct Case {
    const char* what;
    std::string text;
    int rows, columns, level;
    int dataWords;
  };
  const Case cases[] = {
      {"one letter in ten rows", "A", 10, 0, 0, 2},
      {"a letter pair", "AB", 10, 0, 0, 2},
      {"three letters", "ABC", 10, 0, 1, 3},
      {"44 digits", std::string(44, '7'), 0, 4, 0, 17},
      {"six bytes", "\xC0\xC1\xC2\xC3\xC4\xC5", 0, 3, 1, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PDFData r = PdfRecord(1, 3, c.rows, c.level);
    r.columns = std::int16_t(c.columns);
    r.fixedWidth = c.columns ? 1 : 0;
    ASSERT_EQ(pdf417Draw(nullptr, &r, c.text.c_str(), int(c.text.size())), kPdfOk);
    EXPECT_EQ(r.dataWords, c.dataWords);
    EXPECT_EQ(r.padWords, r.rows * r.columns - (2 << c.level) - c.dataWords);
  }
  // a grid the data fills has no padding
  PDFData full = PdfRecord(1, 3, 0, 0);
  full.columns = 1;
  full.fixedWidth = 1;
  ASSERT_EQ(pdf417Draw(nullptr, &full, "ABCD", 4), kPdfOk);
  EXPECT_EQ(full.rows, 5);  // descriptor, two pairs, two error correction words
  EXPECT_EQ(full.padWords, 0);
  EXPECT_EQ(full.dataWords, 3);
}

TEST(StackedEnc, BadRecordsAndDataAreRefused) {
  const char text[] = "data";
  PDFData r = PdfRecord(2, 6, 0, 2);
  r.check = 0x12345678;
  EXPECT_EQ(pdf417Draw(nullptr, &r, text, 4), kPdfBadRecord);
  r = PdfRecord(0, 6, 0, 2);
  EXPECT_EQ(pdf417Draw(nullptr, &r, text, 4), kPdfBadRecord);
  r = PdfRecord(2, 6, 0, 2, 45);
  EXPECT_EQ(pdf417Draw(nullptr, &r, text, 4), kPdfBadRecord);
  r = PdfRecord(2, 6, 0, 9);
  EXPECT_EQ(pdf417Draw(nullptr, &r, text, 4), kPdfBadLevel);
  r = PdfRecord(2, 6, 0, 2);
  EXPECT_EQ(pdf417Draw(nullptr, &r, "", 0), kPdfNoData);
  EXPECT_EQ(pdf417Draw(nullptr, nullptr, text, 4), kPdfBadRecord);
  // a symbol wider than the record's 16 bits can hold
  r = PdfRecord(200, 6, 0, 2);
  const std::string wide(400, 'W');
  EXPECT_EQ(pdf417Draw(nullptr, &r, wide.c_str(), int(wide.size())), kPdfNotEncoded);
  // the length ends the text before its terminator
  r = PdfRecord(2, 6, 0, 2);
  PDFData whole = r;
  ASSERT_EQ(pdf417Draw(nullptr, &r, "0123456789ABCDEFGHIJ", 3), kPdfOk);
  ASSERT_EQ(pdf417Draw(nullptr, &whole, "012", 3), kPdfOk);
  EXPECT_EQ(r.width, whole.width);
  EXPECT_EQ(r.rows, whole.rows);
}
