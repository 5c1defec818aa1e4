// The Codablock F encoder: symbols painted through the Code 128 drawer compared module by
// module with libzint's Codablock F (rows, row indicators, row and symbol check characters,
// code sets), and the row strings of the encoding rules checked byte by byte.
#include <gtest/gtest.h>

#include <zint.h>

#include <string>
#include <vector>

#include "engine/barcodefields/CodablockEncoder.h"
#include "engine/barcodefields/CodablockPaint.h"
#include "testsupport/barcode/DcImage.h"
#include "testsupport/zint/ZintReference.h"

using namespace codablock;

namespace {

constexpr int kCbRowDots = 8, kCbSepDots = 2, kCbMargin = 4;

// The modules of each row, read along the middle of its bars from a painting with one dot
// per module.
std::vector<std::vector<bool>> PaintedModules(const Rows& rows) {
  const int width = SymbolModulesWide(rows.columns);
  const int height = rows.rows * kCbRowDots + (rows.rows + 1) * kCbSepDots;
  testsupport::DcImage image(width + 2 * kCbMargin, height + 2 * kCbMargin);
  RawPaintCodablock(image.dc(), 0, kCbMargin, kCbMargin, width, height, rows, 1, kCbRowDots, kCbSepDots, 0);
  const testsupport::GreyImage g = image.Grey();
  std::vector<std::vector<bool>> out;
  for (int r = 0; r < rows.rows; ++r) {
    const int y = kCbMargin + kCbSepDots + r * (kCbRowDots + kCbSepDots) + kCbRowDots / 2;
    std::vector<bool> row;
    for (int x = 0; x < width; ++x) row.push_back(g.at(kCbMargin + x, y) < 128);
    out.push_back(row);
  }
  return out;
}

std::string RowText(const Rows& rows, int r) {
  std::string s;
  const unsigned char* p = rows.Row(r);
  for (int i = 0; i < rows.columns + kRowExtraBytes; ++i)
    s += std::to_string(int(p[i])) + (i + 1 < rows.columns + kRowExtraBytes ? " " : "");
  return s;
}

}  // namespace

// Data for which libzint makes the same code-set choices as our rules: the whole symbol must
// agree, bar for bar. Seven rows and more exercise the row indicators from 48 on.
TEST(CodablockEncoder, ModulesEqualLibzint) {
  struct Case {
    const char* data;
    int columns;
    int rows;  // as libzint lays the data out
  } cases[] = {
      {"A", 4, 2},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 6, 5},
      {"Codablock F label 42", 8, 3},
      {"12345678901234567890", 4, 3},
      {"THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG AND THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG", 5, 19},
      {"abcdefghijklmnopqrstuvwxyz abcdefghijklmnopqrstuvwxyz abcdefghijklmnopqrstuvwxyz", 9, 10},
      {"Lot 20261217 / Exp 2027", 10, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    Rows rows;
    ASSERT_GT(EncodeCodablockData(rows, c.data, false, c.columns), 0);
    testsupport::ZintOptions o;
    o.symbology = BARCODE_CODABLOCKF;
    o.option2 = c.columns + 5;
    const testsupport::ZintSymbol z = testsupport::EncodeWithZint(o, c.data);
    ASSERT_TRUE(z.Ok()) << z.error;
    EXPECT_EQ(int(z.rows.size()), c.rows);
    ASSERT_EQ(rows.rows, int(z.rows.size()));
    const auto ours = PaintedModules(rows);
    for (int r = 0; r < rows.rows; ++r)
      EXPECT_EQ(ours[std::size_t(r)], z.rows[std::size_t(r)]) << "row " << r << ": " << RowText(rows, r);
  }
}

// The rules' own cases, row by row (START A, selector, indicator, data, STOP, end mark).
TEST(CodablockEncoder, RowStringsOfTheRules) {
  struct Case {
    const char* why;
    std::string data;
    bool gs1;
    int columns;
    std::vector<std::string> rows;
  } cases[] = {
      // One character: its row and a row of fillers. K1 = 1 x 65 = 65 (value 43, "K"),
      // K2 = 0 (value 64, "`" in set B, where the fillers CODE C, CODE B leave the row).
      {"one character", "A", false, 4, {"240 232 96 65 231 232 231 243 255", "240 232 43 231 232 75 96 243 255"}},
      // Ends in the second-last column: a further row carries K1 (398 % 86 = 54, value 32)
      // and K2 (200 % 86 = 28, value 92).
      {"ends in the second-last column",
       "ABC",
       false,
       4,
       {"240 232 96 65 66 67 231 243 255", "240 232 43 231 232 64 124 243 255"}},
      // Two digits start the row in set C (pair 12, then CODE B); a digit and a letter in
      // set B. The pair counts as the characters "1" and "2".
      {"row starts with two digits",
       "12AB",
       false,
       4,
       {"240 231 128 140 232 65 66 243 255", "240 232 43 231 232 102 34 243 255"}},
      {"row starts with a digit and a letter",
       "1A",
       false,
       4,
       {"240 232 96 49 65 231 232 243 255", "240 232 43 231 232 103 75 243 255"}},
      // Four digits with two columns free stay in set B; the next row starts in set C with
      // the pair 34 and its indicator as the pair 43.
      {"four digits, two columns free",
       "AB1234",
       false,
       4,
       {"240 232 96 65 66 49 50 243 255", "240 231 171 162 232 89 100 243 255"}},
      // GS1: FNC1 is the first data column and counts 0: K1 = 2 x 65 % 86 = 44, K2 = 65.
      {"gs1", "A", true, 4, {"240 232 96 236 65 231 232 243 255", "240 232 43 231 232 44 75 243 255"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Rows rows;
    ASSERT_EQ(EncodeCodablockData(rows, c.data, c.gs1, c.columns), int(c.rows.size()));
    for (int r = 0; r < rows.rows; ++r) EXPECT_EQ(RowText(rows, r), c.rows[std::size_t(r)]) << "row " << r;
  }
}

// Columns outside 2 to 119, an empty text and a text that needs 45 rows are refused.
TEST(CodablockEncoder, RefusesWhatDoesNotFit) {
  Rows rows;
  EXPECT_EQ(EncodeCodablockData(rows, "AB", false, 1), 0);
  EXPECT_EQ(EncodeCodablockData(rows, "AB", false, 120), 0);
  EXPECT_EQ(EncodeCodablockData(rows, "", false, 4), 0);
  EXPECT_EQ(EncodeCodablockData(rows, std::string(44 * 4 - 2, 'A'), false, 4), 44);
  EXPECT_EQ(EncodeCodablockData(rows, std::string(44 * 4 - 1, 'A'), false, 4), 0);
  EXPECT_EQ(rows.rows, 0);
  EXPECT_EQ(EncodeCodablockData(rows, std::string(2737, 'A'), true, 119), 0);
  EXPECT_GT(EncodeCodablockData(rows, std::string(2736, '1'), true, 119), 0);
}

// Extended characters: FNC4 of the row's set, then SHIFT and the character when the other set
// is needed for one character; K1 and K2 count the character as its full byte.
TEST(CodablockEncoder, ExtendedCharactersPutFnc4BeforeShift) {
  Rows rows;
  // 0xE9 in set A followed by a control: FNC4 A, SHIFT, 'i'. The row count indicator is
  // the set A character of value 64 (NUL, written 254).
  ASSERT_EQ(EncodeCodablockData(rows, "\x01\xE9\x02", false, 6), 2);
  EXPECT_EQ(RowText(rows, 0), "240 230 254 1 235 230 105 2 231 243 255");
  // 0x81 in set B followed by a letter: FNC4 B, SHIFT, control 1.
  ASSERT_EQ(EncodeCodablockData(rows, "a\x81z", false, 6), 2);
  EXPECT_EQ(RowText(rows, 0), "240 232 96 97 234 230 1 122 231 243 255");
  // The same texts as libzint lays them out (it makes the same choices here).
  for (const char* data : {"a\x81z", "\x01\xE9\x02"}) {
    ASSERT_EQ(EncodeCodablockData(rows, data, false, 6), 2);
    testsupport::ZintOptions o;
    o.symbology = BARCODE_CODABLOCKF;
    o.option2 = 11;
    const testsupport::ZintSymbol z = testsupport::EncodeWithZint(o, data);
    ASSERT_TRUE(z.Ok()) << z.error;
    ASSERT_EQ(z.rows.size(), 2u);
    const auto ours = PaintedModules(rows);
    for (int r = 0; r < 2; ++r)
      EXPECT_EQ(ours[std::size_t(r)], z.rows[std::size_t(r)]) << "row " << r << ": " << RowText(rows, r);
  }
}

// Size and painting through the printer scale: 11 modules per column + 57, rows plus one
// more separator; quarter turns exchange width and height; the painting covers the size.
TEST(CodablockEncoder, SizeAndTurnedPainting) {
  SIZE size{};
  PaintRequest q;
  q.text = u"ABC";
  q.columns = 4;
  q.moduleWidth = 2;
  q.rowHeight = 30;
  q.separator = 4;
  q.size = &size;
  q.scale = {800, 800};  // 8 dots per millimetre
  ASSERT_EQ(CodablockGetSize(q), 1);
  // 2 dots x 101 modules = 202 dots (252.5, rounded); 2 rows of 24 dots, 3 separators of
  // 3 dots = 57 dots (71.25).
  EXPECT_EQ(size.cx, 253);
  EXPECT_EQ(size.cy, 71);
  q.orientation = 1;
  ASSERT_EQ(CodablockGetSize(q), 1);
  EXPECT_EQ(size.cx, 71);
  EXPECT_EQ(size.cy, 253);
  q.text = u"\u0100";  // no place in the ANSI code page
  EXPECT_EQ(CodablockGetSize(q), 0);
  EXPECT_EQ(size.cx, 0);
  q.text = u"ABC";
  q.columns = 96;
  EXPECT_EQ(CodablockGetSize(q), 0);

  // Turned by 90 degrees the first row's start pattern runs along the right edge.
  q.columns = 4;
  q.scale = {1000, 1000};
  q.size = nullptr;
  q.orientation = 90;
  q.x = 10;
  q.y = 10;
  testsupport::DcImage image(120, 260);
  q.dc = image.dc();
  ASSERT_EQ(CodablockDrawCode(q), 1);
  const testsupport::GreyImage g = image.Grey();
  // Height 2 x 30 + 3 x 4 = 72 across, 202 along: nothing beyond the frame.
  EXPECT_EQ(image.DarkIn(g, 0, 0, 120, 10), 0);
  EXPECT_EQ(image.DarkIn(g, 82, 0, 120, 260), 0);
  EXPECT_EQ(image.DarkIn(g, 0, 212, 120, 260), 0);
  // The top separator (the right edge after turning) is solid.
  EXPECT_EQ(image.DarkIn(g, 78, 10, 82, 212), 4 * 202);
  // The start pattern's first bar (2 modules = 4 dots) crosses every row.
  EXPECT_EQ(image.DarkIn(g, 10, 10, 78, 14), 68 * 4);
}

// With the structured-data option the text becomes an ISO/IEC 15434 message with the real
// control characters; else line breaks go when asked.
TEST(CodablockEncoder, PreparedText) {
  std::string t;
  ASSERT_TRUE(PrepareCodablockText(u"AB\r\nCD", true, true, &t));
  EXPECT_EQ(t,
            "[)>\x1E"
            "05\x1D"
            "AB\x1D"
            "CD\x1E\x04");
  ASSERT_TRUE(PrepareCodablockText(u"AB\r\nCD", false, true, &t));
  EXPECT_EQ(t, "ABCD");
  ASSERT_TRUE(PrepareCodablockText(u"AB\r\nCD", false, false, &t));
  EXPECT_EQ(t, "AB\r\nCD");
  ASSERT_TRUE(PrepareCodablockText(u"\u00E9\u20AC", false, false, &t));
  EXPECT_EQ(t, "\xE9\x80");
}
