// The modules of ECC 200 symbols of every encodation scheme, square and rectangular, the
// largest size among them, and of ECC 000-140 symbols of each mode stay as they were:
// fingerprints recorded while dmtxread, zxing-cpp and libzint agreed with these encoders
// (DmDecodeTest, DmZintTest) and ECC 000-140 matched its layout worked by hand (Ecc000Test).
#include <gtest/gtest.h>

#include <string>

#include "modules/barcode/2DBarDll/DmEnc/DmBuild.h"
#include "modules/barcode/common/tests/Fingerprint.h"

namespace {

using bartest::Repeated;

TEST(DmFingerprint, SymbolsKeepTheirModules) {
  const std::string label = "Orvane label 2026 Lot A17 Exp 2027-12 SN 0042317 ";
  std::string bytes;
  for (int i = 0; i < 300; ++i) bytes += char(128 + (i * 37) % 128);
  struct Case {
    int line;
    unsigned mode;
    std::string text;
    int rows, columns;
    std::uint64_t expected;
  };
  const Case cases[] = {
      {__LINE__, dm::kModeEcc200, "1", 0, 0, 0xEA2B77E1617FE8E4ull},
      {__LINE__, dm::kModeEcc200, Repeated(label, 12), 0, 0, 0xC6E3E21325786D64ull},
      {__LINE__, dm::kModeEcc200, Repeated(label, 120), 0, 0, 0x7CEB0CCAC47AF645ull},
      {__LINE__, dm::kModeEcc200, Repeated(label, 1000), 0, 0, 0x07C4B321A5C6FB84ull},
      {__LINE__, dm::kModeEcc200, Repeated("0123456789", 1500), 0, 0, 0x539162E5FBB55B04ull},  // 144 x 144
      {__LINE__, dm::kModeEcc200, Repeated("ABC DEF 123 ", 90), 0, 0, 0x074BC3149AA86CC4ull},  // C40
      {__LINE__, dm::kModeEcc200, Repeated("lower case text ", 70), 0, 0, 0x742DAD28A439A685ull},
      {__LINE__, dm::kModeEcc200, Repeated("X12*>ABC\r", 60), 0, 0, 0x34FCDD7F61D4F6A5ull},
      {__LINE__, dm::kModeEcc200, Repeated("EDIFACT:=?@ ", 60), 0, 0, 0xEB66B6F55B401AC4ull},
      {__LINE__, dm::kModeEcc200, bytes, 0, 0, 0x85D8C5EB92B89885ull},  // Base 256
      {__LINE__, dm::kModeEcc200, "Rect 1234", 8, 32, 0x7AE8C301B0A9964Dull},
      {__LINE__, dm::kModeEcc200, "Rect 12345678901234567890", 16, 48, 0x8E961F70421AE1C5ull},
      {__LINE__, dm::kModeEcc200, "Forced", 52, 52, 0xF826B3DEF1F79745ull},
      {__LINE__, 0, "12345 67890", 0, 0, 0x8582536A59EDDB04ull},
      {__LINE__, 3, "2026 0042317", 0, 0, 0x1040DE6304AFDBA5ull},
      {__LINE__, 6, "1 2 3 4 5 6 7 8 9", 0, 0, 0xFA248EBD9F682AC4ull},
      {__LINE__, 8, "99 88 77", 0, 0, 0xF38077D857049505ull},
      {__LINE__, 12, "140", 0, 0, 0xFE55C10CB52BBBC4ull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    dm::Symbol s;
    ASSERT_EQ(dm::BuildSymbol(c.text, c.mode, c.rows, c.columns, s), 0);
    bartest::Fingerprint f;
    f.Number(s.rows).Number(s.columns);
    for (int r = 0; r < s.rows; ++r)
      for (int col = 0; col < s.columns; ++col) f.Number(s.Dark(r, col));
    EXPECT_EQ(f.Value(), c.expected) << f.Hex();
  }
}

}  // namespace
