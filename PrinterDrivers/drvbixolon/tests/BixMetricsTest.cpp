// The resident fonts as the engine lays out with them, asked through the driver host: the
// font list of a model, the measured size of a text and the barcode heights.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PrinterDrivers/drvbixolon/tests/BixDriverFixture.h"

namespace bixmetricstest {

TEST_F(BixDriverTest, FontListByModel) {
  struct Case {
    const char16_t* params;
    int fonts;
  } cases[] = {{u"SRP770", 11}, {u"SLP-TX400", 17}};
  for (const Case& c : cases) {
    Params(c.params);
    std::vector<int> numbers;
    char16_t name[64] = {};
    for (int value = label.printer.IO_PrinterEnumFonts(name, 64, 0), i = 1; value != 0 && i < 40;
         value = label.printer.IO_PrinterEnumFonts(name, 64, i++))
      numbers.push_back(value);
    EXPECT_EQ(int(numbers.size()), c.fonts);
  }
}

TEST_F(BixDriverTest, TextSizeAndBarcodeHeight) {
  Params(u"SLP-TX400");
  // three characters of the 16 x 25 font, twice as wide, one dot between them: 98 x 25 dots
  POINT size{};
  label.printer.IO_FieldCharStep(0, 102, 302, 351, 0, &size, u"ABC", 401);
  EXPECT_EQ(size.x, 123);  // label units at 8 dots a millimetre
  EXPECT_EQ(size.y, 31);
  label.printer.IO_FieldCharStep(0, 102, 301, 351, 0, &size, u"AB\rCDE", 400);
  EXPECT_EQ(size.x, 60);
  EXPECT_EQ(size.y, 63);
  // the human-readable line: 8 dots more
  EXPECT_EQ(label.printer.IO_GetBarCodeHeight(100, 302, 1), 110);
  EXPECT_EQ(label.printer.IO_GetBarCodeHeight(100, 302, 0), 100);
}

}  // namespace bixmetricstest
