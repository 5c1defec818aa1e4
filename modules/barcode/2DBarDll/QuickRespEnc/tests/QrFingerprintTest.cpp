// The module matrices of Model 2, Micro QR and Model 1 symbols stay as they were, the
// automatic mask choice among them: fingerprints recorded from symbols that zxing-cpp reads
// back and libzint agrees with where the mask is forced (QrDecodeTest, QrModel1Test).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "modules/barcode/2DBarDll/QuickRespEnc/QrEncode.h"
#include "modules/barcode/2DBarDll/QuickRespEnc/QrSymbol.h"
#include "modules/barcode/common/tests/Fingerprint.h"

namespace {

using bartest::Repeated;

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

// N1 and N3 of one line the plain way, a module at a time: the runs alternate from a light
// run, the line's first and last light runs count as 127 there and with their true lengths
// for N1.
void PlainLinePenalties(const std::vector<std::uint8_t>& line, int& n1, int& n3) {
  const int n = int(line.size());
  std::vector<int> runs;
  bool colour = false;
  int run = 127;
  for (int i = 0; i < n; ++i) {
    const bool v = line[std::size_t(i)];
    if (v == colour) {
      ++run;
      continue;
    }
    runs.push_back(run);
    colour = v;
    run = 1;
  }
  if (colour) runs.push_back(run);
  runs.push_back(127);
  for (int r : runs)
    if (r >= 5 && r < 127) n1 += r - 2;
  if (!line[0]) {
    int first = 0;
    while (first < n && !line[std::size_t(first)]) ++first;
    if (first >= 5) n1 += first - 2;
  }
  if (!line[std::size_t(n - 1)]) {
    int last = 0;
    while (last < n && !line[std::size_t(n - 1 - last)]) ++last;
    if (last >= 5 && last < n) n1 += last - 2;
  }
  const int count = int(runs.size());
  for (int k = 1; k + 4 < count; k += 2) {
    const int u = runs[std::size_t(k)];
    if (runs[std::size_t(k + 1)] != u || runs[std::size_t(k + 2)] != 3 * u || runs[std::size_t(k + 3)] != u ||
        runs[std::size_t(k + 4)] != u)
      continue;
    if (runs[std::size_t(k - 1)] >= 4 * u || (k + 5 < count && runs[std::size_t(k + 5)] >= 4 * u)) ++n3;
  }
}

// The runs counted word by word give the plain count's N1 and N3 on every row and column,
// for matrices of every size, random ones and ones of long runs and finder-like patterns.
TEST(QrFingerprint, RunPenaltiesEqualThePlainCount) {
  std::mt19937 random(46);
  for (int size = 11; size <= 177; size += 2)
    for (int kind = 0; kind < 3; ++kind) {
      SCOPED_TRACE(::testing::Message() << size << " kind " << kind);
      qr::Matrix m;
      m.size = size;
      m.dark.resize(std::size_t(size) * size);
      m.function.assign(m.dark.size(), 0);
      for (std::size_t i = 0; i < m.dark.size(); ++i) {
        if (kind == 0) m.dark[i] = random() & 1;
        if (kind == 1) m.dark[i] = (random() % 9) < 4 ? m.dark[i ? i - 1 : 0] ^ 1 : (i ? m.dark[i - 1] : 0);
        if (kind == 2) m.dark[i] = (0x5D >> ((i + random() % 2) % 7)) & 1;  // 1011101 and shifts of it
      }
      int n1 = 0, n3 = 0;
      for (int i = 0; i < size; ++i) {
        std::vector<std::uint8_t> row(m.dark.begin() + std::ptrdiff_t(i) * size,
                                      m.dark.begin() + std::ptrdiff_t(i + 1) * size);
        std::vector<std::uint8_t> column;
        for (int r = 0; r < size; ++r) column.push_back(m.dark[std::size_t(r) * size + i]);
        PlainLinePenalties(row, n1, n3);
        PlainLinePenalties(column, n1, n3);
      }
      EXPECT_EQ(qr::PenaltyN1(m), n1);
      EXPECT_EQ(qr::PenaltyN3(m), n3);
    }
}

}  // namespace
