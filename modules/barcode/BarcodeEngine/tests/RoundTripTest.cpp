// Every symbology a Debian decoder reads, drawn in four rotations, at two module widths,
// with and without quiet zones, and read back by zxing-cpp (and zbar where it reads the
// symbology).
#include <gtest/gtest.h>

#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"
#include "modules/barcode/BarcodeEngine/tests/DrawHelpers.h"

namespace bce::test {
namespace {

using testsupport::ReadWithZbar;
using testsupport::ReadWithZxing;
using testsupport::ZxingOptions;

struct RoundTripCase {
  const char* name;
  unsigned code;
  std::string data;
  int options;
  std::string zxingFormat;
  std::string expected;    // zxing's text
  std::string zbarFormat;  // empty: zbar not asked
  std::string zbarExpected;
  ZxingOptions zxing;
};

std::string WithCheck(unsigned code, std::string data) {
  data += ' ';
  data.back() = char(OVBar_GetBarcodeChkDigit(code, 0, data.c_str()));
  return data;
}

std::vector<RoundTripCase> Cases() {
  std::string upce = "0123456";
  std::string upceFull = upce + char(OVBar_CalcUPCEcheckDigit(upce.c_str()));
  std::string code39Check = WithCheck(OVBAR_CODE39, "CODE39 CHECK");
  ZxingOptions codabar;
  codabar.codabarStartStop = true;
  ZxingOptions c39check;
  c39check.code39CheckDigit = true;
  ZxingOptions c93;
  return {
      {"Codabar", OVBAR_CODABAR, "A40156B", 0, "Codabar", "A40156B", "Codabar", "A40156B", codabar},
      {"Codabar added start and stop", OVBAR_CODABAR, "31117013206375", 0, "Codabar", "A31117013206375A", "Codabar",
       "A31117013206375A", codabar},
      {"Code 39", OVBAR_CODE39, "*CODE-39 $/+%*", 0, "Code39", "CODE-39 $/+%", "CODE-39", "CODE-39 $/+%", {}},
      {"Code 39 with check", OVBAR_CODE39, code39Check, 0, "Code39", code39Check.substr(0, code39Check.size() - 1), "",
       "", c39check},
      {"Code 39 modulus 10",
       OVBAR_CODE39MOD10,
       WithCheck(OVBAR_CODE39MOD10, "123456"),
       0,
       "Code39",
       WithCheck(OVBAR_CODE39MOD10, "123456"),
       "CODE-39",
       WithCheck(OVBAR_CODE39MOD10, "123456"),
       {}},
      {"Code 93 full ASCII", OVBAR_CODE93, "Code 93~{|}!a;@`\x7f", 0, "Code93", "Code 93~{|}!a;@`\x7f", "CODE-93",
       "Code 93~{|}!a;@`\x7f", c93},
      {"Interleaved 2 of 5", OVBAR_INTERLEAVED25, "1234567890", 0, "ITF", "1234567890", "I2/5", "1234567890", {}},
      {"Interleaved 2 of 5 odd", OVBAR_INTERLEAVED25, "123456789", 0, "ITF", "0123456789", "I2/5", "0123456789", {}},
      {"ITF-14", OVBAR_ITF, "15400141288763", 0, "ITF", "15400141288763", "I2/5", "15400141288763", {}},
      {"EAN-13", OVBAR_EAN13, "4006381333931", 0, "EAN-13", "4006381333931", "EAN-13", "4006381333931", {}},
      {"EAN-8", OVBAR_EAN8, "96385074", 0, "EAN-8", "96385074", "EAN-8", "96385074", {}},
      {"UPC-A", OVBAR_UPCA, "036000291452", 0, "UPC-A", "036000291452", "UPC-A", "036000291452", {}},
      {"UPC-E", OVBAR_UPCE, upce, 0, "UPC-E", upceFull, "UPC-E", upceFull, {}},
      {"UPC-E number system 1",
       OVBAR_UPCE,
       "1654321",
       0,
       "UPC-E",
       std::string("1654321") + char(OVBar_CalcUPCEcheckDigit("1654321")),
       "",
       "",
       {}},
      {"Code 128 set B",
       OVBAR_CODE128,
       "Hello, World!",
       0,
       "Code128",
       "Hello, World!",
       "CODE-128",
       "Hello, World!",
       {}},
      {"Code 128 set C",
       OVBAR_CODE128,
       "1234567890123456",
       0,
       "Code128",
       "1234567890123456",
       "CODE-128",
       "1234567890123456",
       {}},
      {"Code 128 set A",
       OVBAR_CODE128,
       "\x01"
       "ABC\x1d"
       "DEF\tgh",
       0,
       "Code128",
       "\x01"
       "ABC\x1d"
       "DEF\tgh",
       "",
       "",
       {}},
      {"Code 128 mixed", OVBAR_CODE128, "abc1234567", 0, "Code128", "abc1234567", "CODE-128", "abc1234567", {}},
      {"Code 128 FNC4",
       OVBAR_CODE128,
       "Gr\xfc\xdf"
       "e",
       0,
       "Code128",
       "Gr\xc3\xbc\xc3\x9f"
       "e",
       "",
       "",
       {}},
      {"GS1-128",
       OVBAR_EAN128,
       "0109501101530003\xaa"
       "17150101\xaa"
       "10AB-123",
       1,
       "Code128",
       "0109501101530003\x1d"
       "17150101\x1d"
       "10AB-123",
       "",
       "",
       {}},
  };
}

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, DecodersReadTheDataBack) {
  const RoundTripCase& c = GetParam();
  for (int module : {2, 3})
    for (int rotation = 0; rotation < 4; ++rotation)
      for (int quiet : {1, 0}) {
        SCOPED_TRACE("module " + std::to_string(module) + " rotation " + std::to_string(rotation) + " quiet " +
                     std::to_string(quiet));
        // Without the symbol's own quiet zones the image gets a white margin, as a page would.
        int margin = quiet ? 4 : 12 * module;
        DcDrawn d = DrawWithDc(c.code, c.data, module, rotation, quiet, c.options, module == 2 ? 30 : 20, 60, false, 70,
                               margin);
        ASSERT_EQ(d.result, 1);
        EXPECT_EQ(FarEdgeOffset(d.rect, rotation, margin, d.length), d.length);
        const testsupport::GreyImage& image = d.image;
        ZxingOptions o = c.zxing;
        o.formats = c.zxingFormat;
        auto z = ReadWithZxing(image, o);
        EXPECT_TRUE(z.ok) << z.error;
        EXPECT_EQ(z.format, c.zxingFormat);
        EXPECT_EQ(z.text, c.expected);
        if (c.code == OVBAR_EAN128) {
          EXPECT_EQ(z.symbologyId, "]C1");
        }
        if (!c.zbarFormat.empty()) {
          auto b = ReadWithZbar(image);
          EXPECT_TRUE(b.ok);
          EXPECT_EQ(b.format, c.zbarFormat);
          EXPECT_EQ(b.text, c.zbarExpected);
        }
      }
}

INSTANTIATE_TEST_SUITE_P(Symbologies, RoundTrip, ::testing::ValuesIn(Cases()), [](const auto& info) {
  std::string n = info.param.name;
  for (char& ch : n)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
});

}  // namespace
}  // namespace bce::test
