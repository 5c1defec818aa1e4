// ECC 200 symbols read back by libdmtx and zxing-cpp: one table over the encodation schemes,
// the escapes and the sizes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "modules/barcode/2DBarDll/DmEnc/DmEnc.h"
#include "modules/barcode/common/tests/ToGrey.h"

using namespace testsupport;

namespace {

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

std::string Bytes(int n, int offset) {
  std::string out;
  for (int i = 0; i < n; ++i) {
    const int b = (i * 7 + offset) % 256;
    out += char(b == 0 ? 1 : b == '~' ? 127 : b);  // no terminator, no escape
  }
  return out;
}

}  // namespace

TEST(DmDecode, SchemesEscapesAndSizesReadBack) {
  struct Case {
    int line;
    std::string text;      // what the module is given
    std::string expected;  // the bytes a reader gives back
    int rows, columns;     // forced size, or 0 0
    bool dmtx;             // libdmtx 0.7.7 reads 144x144 only with another block order
  };
  const Case cases[] = {
      {__LINE__, "1234567890123456", "1234567890123456", 0, 0, true},                          // ASCII digit pairs
      {__LINE__, "ORVANE LABEL PRINTING 2026", "ORVANE LABEL PRINTING 2026", 0, 0, true},      // C40
      {__LINE__, "orvane label printing system", "orvane label printing system", 0, 0, true},  // Text
      {__LINE__, "ABC*DEF>GHI\rJKL*MNO>PQR\r", "ABC*DEF>GHI\rJKL*MNO>PQR\r", 0, 0, true},      // X12
      {__LINE__, "ABC=DEF;GHI:JKL<MNO?PQR=STU;", "ABC=DEF;GHI:JKL<MNO?PQR=STU;", 0, 0, true},  // EDIFACT
      {__LINE__, Bytes(300, 129), Bytes(300, 129), 0, 0, true},                                // Base 256 past 250
      {__LINE__, "Mixed: abc DEF 123 \xE9\xE8 ~~ end", "Mixed: abc DEF 123 \xE9\xE8 ~ end", 0, 0, true},
      {__LINE__, "~d065~@B", std::string("A\0B", 3), 0, 0, true},
      {__LINE__, "HELLO", "HELLO", 8, 18, true},  // forced rectangle
      {__LINE__, "HELLO", "HELLO", 16, 48, true},
      {__LINE__, "HELLO", "HELLO", 26, 26, true},                                     // forced square
      {__LINE__, Repeat("0123456789", 311), Repeat("0123456789", 311), 0, 0, false},  // the largest size
      {__LINE__, Repeat("0123456789", 260), Repeat("0123456789", 260), 0, 0, true},   // 132x132
      {__LINE__, Repeat("Aa1!", 300), Repeat("Aa1!", 300), 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_EQ(DataMatrix_ForceRowsColumns(c.rows, c.columns), 1);
    ASSERT_EQ(DataMatrix_SetEccMode(13), 1);
    int w = 0, h = 0;
    ASSERT_EQ(DataMatrix_GetBitmapSize(c.text.c_str(), 1, 1, &w, &h), 0);
    if (c.rows) {
      EXPECT_EQ(h, c.rows);
      EXPECT_EQ(w, c.columns);
    }
    bartest::Canvas canvas(w, h);
    ASSERT_EQ(DataMatrix_Encode(c.text.c_str(), 0, 1, 1, 0, 0, canvas.dc(), nullptr), 0);
    const ovnbar::MonoBitmap bitmap = canvas.Pixels();
    const int scale = w > 100 ? 3 : 5;
    const GreyImage img = bartest::ScaledGrey(bitmap, scale, 4 * scale);
    if (c.dmtx) {
      const Decoded d = ReadWithDmtx(img);
      EXPECT_TRUE(d.ok) << d.error;
      EXPECT_EQ(d.bytes, c.expected);
    }
    ZxingOptions o;
    o.formats = "DataMatrix";
    const Decoded z = ReadWithZxing(img, o);
    EXPECT_TRUE(z.ok) << z.error;
    EXPECT_EQ(z.bytes, c.expected);
  }
  DataMatrix_ForceRowsColumns(0, 0);
}

TEST(DmDecode, Fnc1ReadsBackAsGs1) {
  DataMatrix_ForceRowsColumns(0, 0);
  DataMatrix_SetEccMode(13);
  bartest::OwnedBitmap b(Datamatrix_DataToBitmap("~10109501234567890~110ABC123", 6));
  ASSERT_TRUE(b);
  ZxingOptions o;
  o.formats = "DataMatrix";
  const Decoded z = ReadWithZxing(bartest::ToGrey(b.Pixels(), 24), o);
  ASSERT_TRUE(z.ok) << z.error;
  EXPECT_EQ(z.symbologyId, "]d2");  // GS1 Data Matrix
  EXPECT_EQ(z.text,
            "0109501234567890\x1D"
            "10ABC123");
}

TEST(DmDecode, EciReadsBack) {
  DataMatrix_ForceRowsColumns(0, 0);
  // ECI 000007 (ISO 8859-5), then the Cyrillic capital letter A.
  bartest::OwnedBitmap b(Datamatrix_DataToBitmap("~7000007\xB0", 6));
  ASSERT_TRUE(b);
  ZxingOptions o;
  o.formats = "DataMatrix";
  const Decoded z = ReadWithZxing(bartest::ToGrey(b.Pixels(), 24), o);
  ASSERT_TRUE(z.ok) << z.error;
  EXPECT_EQ(z.text, "\xD0\x90");  // U+0410 in UTF-8
}
