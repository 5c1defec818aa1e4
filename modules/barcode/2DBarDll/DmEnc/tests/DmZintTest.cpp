// Where the encodation leaves no choice (digits only: ASCII digit pairs), our symbols equal
// libzint's module for module: sizes, padding, block interleaving, check codewords and
// placement, the largest size included.
#include <gtest/gtest.h>

#include <zint.h>

#include "modules/barcode/2DBarDll/DmEnc/Ecc200.h"
#include "testsupport/zint/ZintReference.h"

TEST(DmZint, DigitSymbolsEqualLibzint) {
  struct Case {
    int digits;
    int forced;  // our size index, or -1
  };
  const Case cases[] = {{1, -1},    {6, -1},    {7, -1},    {60, -1}, {130, -1}, {401, -1}, {800, -1}, {1400, -1},
                        {2100, -1}, {2600, -1}, {3116, -1}, {3, 24},  {19, 25},  {40, 27},  {97, 29},  {20, 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digits);
    std::string data;
    for (int i = 0; i < c.digits; ++i) data += char('0' + (i * 7 + i / 3) % 10);
    dm::Symbol ours;
    const int rows = c.forced >= 0 ? dm::kSizes[std::size_t(c.forced)].rows : 0;
    const int columns = c.forced >= 0 ? dm::kSizes[std::size_t(c.forced)].columns : 0;
    ASSERT_EQ(dm::BuildEcc200(data, rows, columns, ours), 0);
    testsupport::ZintOptions o;
    o.symbology = BARCODE_DATAMATRIX;
    o.inputMode = DATA_MODE;
    if (c.forced >= 0) o.option2 = c.forced + 1;  // zint numbers the sizes in the same order from 1
    o.option3 = DM_SQUARE * (c.forced < 0);
    const testsupport::ZintSymbol z = testsupport::EncodeWithZint(o, data);
    ASSERT_TRUE(z.Ok()) << z.error;
    ASSERT_EQ(int(z.rows.size()), ours.rows);
    ASSERT_EQ(int(z.rows[0].size()), ours.columns);
    int differences = 0;
    for (int r = 0; r < ours.rows; ++r)
      for (int col = 0; col < ours.columns; ++col)
        differences += z.rows[std::size_t(r)][std::size_t(col)] != ours.Dark(r, col);
    EXPECT_EQ(differences, 0);
  }
}
