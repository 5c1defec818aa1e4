// ECC 000-140 symbols: sizes, errors and the standard's convolutional example. No Debian
// reader decodes these symbols.
#include <gtest/gtest.h>

#include "modules/barcode/2DBarDll/DmEnc/DmBuild.h"
#include "modules/barcode/2DBarDll/DmEnc/DmEnc.h"
#include "modules/barcode/common/tests/ToGrey.h"

namespace {

struct Ecc000 : ::testing::Test {
  void SetUp() override { DataMatrix_ForceRowsColumns(0, 0); }
  void TearDown() override {
    DataMatrix_ForceRowsColumns(0, 0);
    DataMatrix_SetEccMode(13);
  }
};

}  // namespace

TEST_F(Ecc000, SizesAndErrors) {
  struct Case {
    int line;
    unsigned mode;
    std::string text;
    int rc;
    int edge;
  };
  const Case cases[] = {
      {__LINE__, 0, "12345", 0, 11},  // L = 55 > 49 data modules of 9x9: edge 10 raised to 11
      {__LINE__, 0, "1", 0, 9},
      {__LINE__, 3, "12345", 0, 13},
      {__LINE__, 6, "12345", 0, 15},
      {__LINE__, 8, "12345", 0, 15},
      {__LINE__, 12, "12345", 0, 19},
      {__LINE__, 0, "", 1022, 0},
      {__LINE__, 0, "12A45", 1025, 0},              // only space and digits are Base 11
      {__LINE__, 0, std::string(300, '7'), 0, 35},  // longer than 255 characters, encoded whole
      {__LINE__, 0, std::string(512, '7'), 1024, 0},
      {__LINE__, 12, std::string(200, '7'), 1024, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_EQ(DataMatrix_SetEccMode(c.mode), 1);
    int w = 0, h = 0;
    EXPECT_EQ(DataMatrix_GetBitmapSize(c.text.c_str(), 1, 1, &w, &h), c.rc);
    if (c.rc == 0) {
      EXPECT_EQ(w, c.edge);
      EXPECT_EQ(h, c.edge);
    }
  }
  ASSERT_EQ(DataMatrix_SetEccMode(0), 1);
  ASSERT_EQ(DataMatrix_ForceRowsColumns(10, 10), 1);  // every forcible size is even or not square
  int w = 0, h = 0;
  EXPECT_EQ(DataMatrix_GetBitmapSize("1", 1, 1, &w, &h), 1032);
}

TEST_F(Ecc000, FinderPattern) {
  ASSERT_EQ(DataMatrix_SetEccMode(0), 1);
  bartest::Canvas canvas(11, 11);
  ASSERT_EQ(DataMatrix_Encode("12345", 0, 1, 1, 0, 0, canvas.dc(), nullptr), 0);
  const ovnbar::MonoBitmap b = canvas.Pixels();
  for (int i = 0; i < 11; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(b.IsBlack(0, i));                  // left column
    EXPECT_TRUE(b.IsBlack(i, 10));                 // bottom row
    EXPECT_EQ(b.IsBlack(i, 0), i % 2 == 0);        // top row from a dark corner
    EXPECT_EQ(b.IsBlack(10, 10 - i), i % 2 == 0);  // right column upward from the bottom
  }
}

// "12345" at ECC 000, worked out from the format's description: the 0 bit, the header
// 111111, the 48-bit unprotected stream, zero fill to 81 bits, the master random stream
// over them, the finder, the placement grid, and then bits 1, 2 and 3 exchanged with the
// data region's bottom-left, top-left and bottom-right modules. Bits 1 to 3 are header
// bits (1) over random bits 0, so those three corners are dark; bit 0 (0 over 0) is not
// moved to a corner.
TEST_F(Ecc000, WholeSymbolMatchesTheLayoutWorkedByHand) {
  const char* const expected[11] = {
      "#.#.#.#.#.#", "#######....", "#..#..###.#", "###.#..#...", "####..###.#", "#..###..#..",
      "####...##.#", "#####..#...", "##..#..####", "########.#.", "###########",
  };
  ASSERT_EQ(DataMatrix_SetEccMode(0), 1);
  bartest::Canvas canvas(11, 11);
  ASSERT_EQ(DataMatrix_Encode("12345", 0, 1, 1, 0, 0, canvas.dc(), nullptr), 0);
  const ovnbar::MonoBitmap b = canvas.Pixels();
  for (int r = 0; r < 11; ++r) {
    std::string row;
    for (int c = 0; c < 11; ++c) row += b.IsBlack(c, r) ? '#' : '.';
    EXPECT_EQ(row, expected[r]) << "row " << r;
  }
  EXPECT_TRUE(b.IsBlack(1, 9));   // bit 1: row s - 1, column 2 (counted from 1)
  EXPECT_TRUE(b.IsBlack(1, 1));   // bit 2: row 2, column 2
  EXPECT_TRUE(b.IsBlack(9, 9));   // bit 3: row s - 1, column s - 1
  EXPECT_FALSE(b.IsBlack(9, 1));  // the top-right data module carries what the grid puts there
}

TEST(Ecc000Code, Ecc050WorkedExample) {
  // ISO/IEC 16022's ECC 050 example: the unprotected stream and its protected bits.
  const std::string in = "000101001101010101110011000000001001011110110011111011111111110";
  const std::string expected =
      "000010101011111110101010101000000100001101101000010100011000000011101010100110101001100001001010";
  std::vector<bool> bits;
  for (char c : in) bits.push_back(c == '1');
  std::string out;
  for (bool b : dm::ConvolveForMode(3, bits)) out += b ? '1' : '0';
  EXPECT_EQ(out, expected);
}
