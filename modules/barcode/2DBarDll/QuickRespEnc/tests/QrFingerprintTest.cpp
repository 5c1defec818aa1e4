// The module matrices of Model 2, Micro QR and Model 1 symbols stay as they were, the
// automatic mask choice among them: fingerprints recorded from symbols that zxing-cpp reads
// back and libzint agrees with where the mask is forced (QrDecodeTest, QrModel1Test).
#include <gtest/gtest.h>

#include <string>

#include "modules/barcode/2DBarDll/QuickRespEnc/QrEncode.h"
#include "modules/barcode/common/tests/Fingerprint.h"

namespace {

std::string Repeated(const std::string& unit, std::size_t n) {
  std::string s;
  while (s.size() < n) s += unit;
  s.resize(n);
  return s;
}

TEST(QrFingerprint, MatricesKeepTheirModules) {
  const std::string label = "Orvane label 2026 Lot A17 Exp 2027-12 SN 0042317 ";
  struct Case {
    int line;
    qr::Model model;
    int level;
    unsigned characterMode;
    int mask;  // -1 automatic
    std::string data;
    std::uint64_t expected;
  };
  const Case cases[] = {
      {__LINE__, qr::Model::M2, 1, 0, -1, Repeated(label, 12), 0x81AD91A75EF50E22ull},
      {__LINE__, qr::Model::M2, 1, 0, -1, Repeated(label, 120), 0xA8A7E2BF14247850ull},
      {__LINE__, qr::Model::M2, 1, 0, -1, Repeated(label, 1000), 0x560FDB59DBAC8A3Bull},
      {__LINE__, qr::Model::M2, 0, 0, -1, Repeated("0123456789", 7000), 0xFCDD41A9744EFBBEull},  // version 40
      {__LINE__, qr::Model::M2, 2, 0, -1, "HELLO WORLD 12345", 0xED35F5EB96DA614Cull},
      {__LINE__, qr::Model::M2, 3, 0, -1, Repeated(label, 300), 0x002A25D94D7F6A1Eull},
      {__LINE__, qr::Model::M2, 0, 0, -1, Repeated(label, 60), 0x189C14C2D714906Eull},
      {__LINE__, qr::Model::M2, 1, 0, 0, Repeated(label, 40), 0x90D5096D6A7015EAull},
      {__LINE__, qr::Model::M2, 1, 0, 3, Repeated(label, 40), 0xFF868F6281483BF2ull},
      {__LINE__, qr::Model::M2, 1, 0, 5, Repeated(label, 40), 0xF33C967A2F26B475ull},
      {__LINE__, qr::Model::M2, 1, 0, 7, Repeated(label, 40), 0x9BB0CECB073B56D8ull},
      {__LINE__, qr::Model::M2, 1, 0, 8, Repeated(label, 40), 0xC942B87DA9C9B6A9ull},  // unmasked
      {__LINE__, qr::Model::Micro, 0, 0, -1, "12345", 0x2F053030570E5207ull},
      {__LINE__, qr::Model::Micro, 0, 0, -1, "MICRO 42", 0x181CEACF9DA7C07Aull},
      {__LINE__, qr::Model::Micro, 1, 0, -1, "Micro QR 2026", 0xE72A78D62F11AC45ull},
      {__LINE__, qr::Model::Micro, 0, 0, 2, "Forced 7", 0x0CF5433597659564ull},
      {__LINE__, qr::Model::M1, 1, 0, -1, Repeated(label, 30), 0x3255553B659216ADull},
      {__LINE__, qr::Model::M1, 0, 0, -1, Repeated(label, 200), 0xCA3A86F1B784031Bull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    qr::Matrix m;
    ASSERT_EQ(qr::Encode(c.data, c.model, c.level, c.characterMode, c.mask, 0, m), 0);
    bartest::Fingerprint f;
    f.Number(m.size).Bytes(m.dark.data(), m.dark.size());
    EXPECT_EQ(f.Value(), c.expected) << f.Hex();
  }
}

}  // namespace
