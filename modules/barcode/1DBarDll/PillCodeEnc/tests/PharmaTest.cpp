// Pharmacode: the bars of a table of values against libzint's, drawn and measured.
#include <gtest/gtest.h>

#include <zint.h>

#include "modules/barcode/1DBarDll/PillCodeEnc/PillCodeEnc.h"
#include "testsupport/barcode/DcImage.h"
#include "testsupport/zint/ZintReference.h"

namespace {

// The symbol's modules as '1' dark and '0' light.
std::string Modules(const std::string& bars) {
  std::string out;
  for (std::size_t i = 0; i < bars.size(); ++i) {
    if (i) out += "00";
    out += bars[i] == 'W' ? "111" : "1";
  }
  return out;
}

std::string Zint(const std::string& data) {
  testsupport::ZintOptions o;
  o.symbology = BARCODE_PHARMA;
  const testsupport::ZintSymbol z = testsupport::EncodeWithZint(o, data);
  if (!z.Ok() || z.rows.empty()) return "error: " + z.error;
  std::string out;
  for (bool dark : z.rows[0]) out += dark ? '1' : '0';
  return out;
}

}  // namespace

TEST(Pharmacode, BarsEqualLibzint) {
  for (const char* value : {"3", "4", "5", "6", "7", "91", "1234", "65535", "65536", "100000", "131070"}) {
    SCOPED_TRACE(value);
    const std::string bars = pharma::Pattern(value);
    ASSERT_FALSE(bars.empty());
    EXPECT_EQ(Modules(bars), Zint(value));
    EXPECT_EQ(pharma::Modules(bars), int(Modules(bars).size()));
  }
  EXPECT_EQ(pharma::Pattern("3"), "NN");
  EXPECT_EQ(pharma::Pattern("4"), "NW");
  EXPECT_EQ(pharma::Pattern("131070"), std::string(16, 'W'));
}

TEST(Pharmacode, RefusedData) {
  for (const char* value : {"", "0", "2", "131071", "1234567", "12a4", "-5"}) {
    SCOPED_TRACE(value);
    EXPECT_TRUE(pharma::Pattern(value).empty());
    int w = 7, h = 7;
    EXPECT_EQ(PHARMA_GetBitmapSize(value, 2, 30, 0, 0, &w, &h), -1);
    EXPECT_EQ(w, 0);
  }
  int w = 0, h = 0;
  EXPECT_EQ(PHARMA_GetBitmapSize("1234", 0, 30, 0, 0, &w, &h), -2);
  EXPECT_EQ(PHARMA_GetBitmapSize("12345", 3, 40, 4, 0, &w, &h), 0) << "four characters of the data";
  EXPECT_EQ(w, pharma::Modules(pharma::Pattern("1234")) * 3);
  EXPECT_EQ(h, 40);
  EXPECT_EQ(PHARMA_Encode(nullptr, "1234", 0, 2, 30, 0, 0, 0, 0), -3);
}

// Drawn upright and turned, the bars are where the pattern puts them.
TEST(Pharmacode, DrawnBarsFollowThePattern) {
  const std::string modules = Modules(pharma::Pattern("1234"));
  const int n = int(modules.size());
  for (int rotation : {0, 1, 2, 3}) {
    SCOPED_TRACE(rotation);
    testsupport::DcImage image(200, 200);
    ASSERT_EQ(PHARMA_Encode(image.dc(), "1234", rotation, 2, 30, 10, 20, 0, RGB(0, 0, 0)), 2 * n);
    const testsupport::GreyImage g = image.Grey();
    for (int m = 0; m < n; ++m) {
      const int along = rotation == 2 || rotation == 3 ? n - 1 - m : m;
      const int x = rotation & 1 ? 10 + 15 : 10 + 2 * along;
      const int y = rotation & 1 ? 20 + 2 * along : 20 + 15;
      EXPECT_EQ(g.at(x, y) < 128, modules[std::size_t(m)] == '1') << m;
    }
    EXPECT_EQ(image.DarkIn(g, 0, 0, 10, 200), 0);
  }
}
