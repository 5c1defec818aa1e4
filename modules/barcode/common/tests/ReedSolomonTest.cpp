// Check codewords against the worked examples of the symbologies' standards.
#include <gtest/gtest.h>

#include "modules/barcode/common/ReedSolomon.h"

using namespace ovnbar;

TEST(ReedSolomon, WorkedExamples) {
  struct Case {
    const char* name;
    const GaloisField& field;
    int first;
    std::vector<unsigned> data;
    std::vector<unsigned> checks;
  };
  const Case cases[] = {
      // Data Matrix "123456" in 10x10 (ISO/IEC 16022 annex).
      {"dm", Gf256Dm(), 1, {142, 164, 186}, {114, 25, 5, 88, 102}},
      // QR 1-M "01234567" (ISO/IEC 18004 annex I).
      {"qr",
       Gf256Qr(),
       0,
       {16, 32, 12, 86, 97, 128, 236, 17, 236, 17, 236, 17, 236, 17, 236, 17},
       {165, 36, 212, 193, 237, 54, 199, 135, 44, 85}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReedSolomon rs(c.field, c.first);
    EXPECT_EQ(rs.Checks(c.data, int(c.checks.size())), c.checks);
  }
}
