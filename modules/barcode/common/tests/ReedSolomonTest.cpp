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

// The form that writes into the caller's bytes gives the checks of the vector form.
TEST(ReedSolomon, ByteFormEqualsVectorForm) {
  const GaloisField* fields[] = {&Gf256Dm(), &Gf256Qr(), &Gf64()};
  for (const GaloisField* field : fields)
    for (int count : {5, 10, 20, 28, 56, 62})
      for (std::size_t size : {std::size_t(0), std::size_t(1), std::size_t(42), std::size_t(200)}) {
        if (count >= field->Size()) continue;
        SCOPED_TRACE(::testing::Message() << field->Size() << " " << count << " " << size);
        std::vector<unsigned> data;
        std::vector<std::uint8_t> bytes;
        for (std::size_t i = 0; i < size; ++i) {
          data.push_back(unsigned(i * 37 + 11) % unsigned(field->Size()));
          bytes.push_back(std::uint8_t(data.back()));
        }
        ReedSolomon rs(*field, 1);
        std::vector<std::uint8_t> checks(std::size_t(count), 0xEE);
        rs.Checks(bytes.data(), bytes.size(), count, checks.data());
        EXPECT_EQ(std::vector<unsigned>(checks.begin(), checks.end()), rs.Checks(data, count));
      }
}
