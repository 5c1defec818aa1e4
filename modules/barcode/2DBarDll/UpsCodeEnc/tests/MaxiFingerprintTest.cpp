// The codewords and module grids of MaxiCode symbols of every mode stay as they were:
// fingerprints recorded from symbols that zxing-cpp reads back and libzint agrees with
// (MaxiTest).
#include <gtest/gtest.h>

#include <string>

#include "modules/barcode/2DBarDll/UpsCodeEnc/MaxiEncode.h"
#include "modules/barcode/common/tests/Fingerprint.h"

namespace {

TEST(MaxiFingerprint, GridsKeepTheirModules) {
  struct Case {
    int line;
    int mode;
    std::string postcode;
    int country, service;
    std::string message;
    std::uint64_t expected;
  };
  const std::string label = "Orvane label 2026 Lot A17 Exp 2027-12 SN 0042317 Orvane label 2026 Lot A17 Exp 20";
  const Case cases[] = {
      {__LINE__, 2, "152382802", 840, 1, "Orvane label 123456789 end", 0x60288FAB0B070308ull},
      {__LINE__, 3, "B1050", 56, 999, "MESSAGE, with: sets; {B} and \xE9", 0xDBDEF0342835AA72ull},
      {__LINE__, 4, "", 1, 1, "Orvane label", 0x39202227C75B06A5ull},
      {__LINE__, 4, "", 1, 1, label, 0xC9C9E78AA24CF530ull},
      {__LINE__, 4, "", 1, 1, "0123456789012345678901234567890 numbers 987654321", 0x04BF6281E4F514B7ull},
      {__LINE__, 6, "", 1, 1, "Reader programming", 0x2EDE71C5CE09DDE3ull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    maxi::Input in;
    in.mode = c.mode;
    in.postcode = c.postcode;
    in.country = c.country;
    in.service = c.service;
    in.message = c.message;
    maxi::Codewords cw;
    ASSERT_EQ(maxi::BuildCodewords(in, cw), 0);
    maxi::Grid grid;
    maxi::PlaceModules(cw, grid);
    bartest::Fingerprint f;
    f.Bytes(cw.data(), cw.size()).Bytes(grid.data(), grid.size());
    EXPECT_EQ(f.Value(), c.expected) << f.Hex();
  }
}

}  // namespace
