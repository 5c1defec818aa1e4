// QR Code Model 1. No decoder at hand reads the model, so the symbols are read back by the
// tests' own reader (Model1Reader), and the format information and capacities are checked
// against values taken from the standard's published tables.
#include <gtest/gtest.h>

#include "modules/barcode/2DBarDll/QuickRespEnc/QrEncode.h"
#include "modules/barcode/2DBarDll/QuickRespEnc/QuickRespEnc.h"
#include "modules/barcode/2DBarDll/QuickRespEnc/tests/Model1Reader.h"
#include "modules/barcode/common/tests/ToGrey.h"

namespace {

const char* const kLevelNames = "LMQH";

// Data codewords per version and level L, M, Q, H (ISO/IEC 18004:2000 Annex M).
constexpr int kDataCodewords[14][4] = {
    {19, 16, 13, 9},      {36, 30, 24, 16},     {57, 44, 36, 24},     {80, 60, 50, 34},     {108, 82, 68, 46},
    {136, 106, 86, 58},   {170, 132, 108, 72},  {208, 160, 128, 87},  {246, 186, 156, 102}, {290, 222, 183, 124},
    {336, 256, 208, 145}, {384, 292, 244, 165}, {432, 332, 276, 192}, {489, 368, 310, 210},
};

qr::Matrix EncodeM1(const std::string& data, int level, unsigned mode, int mask = -1, int version = 0,
                    int* rc = nullptr) {
  qr::Matrix m;
  const int r = qr::Encode(data, qr::Model::M1, level, mode, mask, version, m);
  if (rc) *rc = r;
  return m;
}

int VersionOf(const qr::Matrix& m) { return (m.size - 17) / 4; }

void ExpectReads(const qr::Matrix& m, const std::string& expected, int level) {
  const m1test::Reading r = m1test::Read(m);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.level, level);
  EXPECT_EQ(r.text, expected);
}

}  // namespace

TEST(QrModel1, SizesOfEveryVersionAndReadBack) {
  for (int v = 1; v <= 14; ++v)
    for (int level = 0; level < 4; ++level) {
      SCOPED_TRACE(::testing::Message() << "version " << v << " level " << kLevelNames[level]);
      int rc = 1;
      const qr::Matrix m = EncodeM1("12345", level, 1, -1, v, &rc);
      ASSERT_EQ(rc, 0);
      EXPECT_EQ(m.size, 21 + 4 * (v - 1));
      ExpectReads(m, "12345", level);
    }
}

TEST(QrModel1, FormatInformationUsesItsOwnMask) {
  // The published Model 2 format words (table C.1), level L, M, Q, H by mask 0 to 7. Model 1
  // masks the same BCH code with 0x2825 instead of 0x5412.
  constexpr unsigned kModel2[4][8] = {
      {0x77C4, 0x72F3, 0x7DAA, 0x789D, 0x662F, 0x6318, 0x6C41, 0x6976},
      {0x5412, 0x5125, 0x5E7C, 0x5B4B, 0x45F9, 0x40CE, 0x4F97, 0x4AA0},
      {0x355F, 0x3068, 0x3F31, 0x3A06, 0x24B4, 0x2183, 0x2EDA, 0x2BED},
      {0x1689, 0x13BE, 0x1CE7, 0x19D0, 0x0762, 0x0255, 0x0D0C, 0x083B},
  };
  for (int level = 0; level < 4; ++level)
    for (int mask = 0; mask < 8; ++mask) {
      SCOPED_TRACE(::testing::Message() << kLevelNames[level] << " mask " << mask);
      const qr::Matrix m = EncodeM1("MODEL 1", level, 2, mask);
      const unsigned expected = kModel2[level][mask] ^ 0x5412 ^ 0x2825;
      EXPECT_EQ(m1test::FormatBits(m, false), expected);
      EXPECT_EQ(m1test::FormatBits(m, true), expected);
      const m1test::Reading r = m1test::Read(m);
      ASSERT_TRUE(r.ok) << r.error;
      EXPECT_EQ(r.mask, mask);
      EXPECT_EQ(r.text, "MODEL 1");
    }
  // L mask 0 and H mask 7 worked out from the table: 0x77C4 ^ 0x7C37, 0x083B ^ 0x7C37.
  EXPECT_EQ(m1test::FormatBits(EncodeM1("1", 0, 1, 0), false), 0x0BF3u);
  EXPECT_EQ(m1test::FormatBits(EncodeM1("1", 3, 1, 7), false), 0x740Cu);
  // Mask 8: unmasked, format information all zero.
  const qr::Matrix unmasked = EncodeM1("1", 1, 1, 8);
  EXPECT_EQ(m1test::FormatBits(unmasked, false), 0u);
  EXPECT_EQ(m1test::FormatBits(unmasked, true), 0u);
}

TEST(QrModel1, CapacityDecidesTheVersion) {
  // Byte data: 4 leading 0 bits, a 4-bit mode indicator and an 8- or 16-bit count.
  for (int v = 1; v <= 14; ++v)
    for (int level = 0; level < 4; ++level) {
      SCOPED_TRACE(::testing::Message() << "version " << v << " level " << kLevelNames[level]);
      const int largest = (8 * kDataCodewords[v - 1][level] - 8 - (v >= 10 ? 16 : 8)) / 8;
      std::string data(std::size_t(largest), '\0');
      for (std::size_t i = 0; i < data.size(); ++i) data[i] = char(i * 37 + 11);
      int rc = 1;
      const qr::Matrix m = EncodeM1(data, level, 3, -1, 0, &rc);
      ASSERT_EQ(rc, 0);
      EXPECT_EQ(VersionOf(m), v);
      ExpectReads(m, data, level);
      const qr::Matrix next = EncodeM1(data + 'x', level, 3, -1, 0, &rc);
      if (v < 14) {
        ASSERT_EQ(rc, 0);
        EXPECT_EQ(VersionOf(next), v + 1);
      } else {
        EXPECT_EQ(rc, -8);
      }
    }
}

TEST(QrModel1, LargestSymbolHoldsThePublishedMaximum) {
  // Version 14 L: 1,167 digits, 707 alphanumeric characters, 486 bytes, 299 Kanji.
  struct Case {
    int line;
    char fill;
    std::size_t count;
    unsigned mode;
  };
  const Case cases[] = {
      {__LINE__, '7', 1167, 1}, {__LINE__, 'Q', 707, 2}, {__LINE__, 'q', 486, 3}, {__LINE__, 'K', 299, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string data;
    for (std::size_t i = 0; i < c.count; ++i) data += c.mode == 4 ? std::string("\x88\x9f") : std::string(1, c.fill);
    int rc = 1;
    const qr::Matrix m = EncodeM1(data, 0, c.mode, -1, 0, &rc);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(VersionOf(m), 14);
    ExpectReads(m, data, 0);
    data += c.mode == 4 ? std::string("\x88\x9f") : std::string(1, c.fill);
    EncodeM1(data, 0, c.mode, -1, 0, &rc);
    EXPECT_EQ(rc, -8);
  }
}

TEST(QrModel1, SegmentsAndMasksReadBack) {
  struct Case {
    int line;
    std::string data;
    unsigned mode;
    std::string expected;
  };
  const Case cases[] = {
      {__LINE__, ">N0123456789>BLabel>AHELLO $%*+-./:>K\x88\x9f\xe0\x40", 5,
       "0123456789LabelHELLO $%*+-./:\x88\x9f\xe0\x40"},
      {__LINE__, "ABC123456789012345DEF and more text 0123456789", 0, "ABC123456789012345DEF and more text 0123456789"},
      {__LINE__, std::string(200, '5') + "tail", 0, std::string(200, '5') + "tail"},
  };
  for (const Case& c : cases)
    for (int level = 0; level < 4; ++level)
      for (int mask = -1; mask < 8; ++mask) {
        SCOPED_TRACE(::testing::Message() << c.line << " level " << kLevelNames[level] << " mask " << mask);
        int rc = 1;
        const qr::Matrix m = EncodeM1(c.data, level, c.mode, mask, 0, &rc);
        ASSERT_EQ(rc, 0);
        ExpectReads(m, c.expected, level);
      }
}

TEST(QrModel1, EntryPointAndRequestedVersions) {
  struct Reset {
    ~Reset() { QRCode_SetVersionAndParams(0, 0); }
  } reset;
  int err = 1;
  const std::string data = "01234567";
  bartest::HeldBitmap b(QrCode_Encode(&err, 4, 1, 0, 1, unsigned(-1), data.data(), unsigned(data.size())));
  ASSERT_TRUE(b);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(b->Width(), 84);
  EXPECT_TRUE(b->IsBlack(0, 0));

  QRCode_SetVersionAndParams(14, 0);
  b = bartest::HeldBitmap(QrCode_Encode(&err, 1, 0, 0, 1, unsigned(-1), data.data(), unsigned(data.size())));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->Width(), 73);
  QRCode_SetVersionAndParams(15, 0);
  EXPECT_FALSE(bartest::HeldBitmap(QrCode_Encode(&err, 1, 0, 0, 1, unsigned(-1), data.data(), unsigned(data.size()))));
  EXPECT_EQ(err, -8);
  QRCode_SetVersionAndParams(1, 0);
  const std::string tooLong(18, 'a');  // version 1 L holds 17 bytes
  EXPECT_FALSE(
      bartest::HeldBitmap(QrCode_Encode(&err, 1, 0, 0, 3, unsigned(-1), tooLong.data(), unsigned(tooLong.size()))));
  EXPECT_EQ(err, -8);
}
