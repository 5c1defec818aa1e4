// QR Code Model 2 symbols read back by zxing-cpp and zbar over the levels, the segmentation
// modes and a sample of forced versions; Micro QR read back by zxing-cpp (zbar does not read
// it); Micro QR and forced masks also compared module for module with libzint.
#include <gtest/gtest.h>

#include <zint.h>

#include <memory>
#include <random>

#include "modules/barcode/2DBarDll/QuickRespEnc/QrEncode.h"
#include "modules/barcode/2DBarDll/QuickRespEnc/QuickRespEnc.h"
#include "modules/barcode/common/tests/ToGrey.h"
#include "testsupport/zint/ZintReference.h"

using namespace testsupport;

namespace {

using Bitmap = bartest::HeldBitmap;

struct VersionReset {
  ~VersionReset() { QRCode_SetVersionAndParams(0, 0); }
};

bartest::HeldBitmap Make(const std::string& data, unsigned level, unsigned mode, int& err, int model = 1,
                         unsigned mask = unsigned(-1)) {
  return bartest::HeldBitmap(QrCode_Encode(&err, 3, level, model, mode, mask, data.data(), unsigned(data.size())));
}

}  // namespace

TEST(QrDecode, LevelsAndSegmentationModesReadBack) {
  VersionReset reset;
  struct Case {
    int line;
    std::string data;
    unsigned mode;
    std::string expected;
    bool zbar;
  };
  const Case cases[] = {
      {__LINE__, "01234567", 1, "01234567", true},
      {__LINE__, "HELLO WORLD $%*+-./:", 2, "HELLO WORLD $%*+-./:", true},
      {__LINE__, "abc", 2, "abc", true},  // not upper-cased: carried in byte mode
      {__LINE__, "Label 42 \xE9t\xE9", 3, "Label 42 \xC3\xA9t\xC3\xA9", false},
      {__LINE__, "ABC123456789012345DEF and more text 0123456789", 0, "ABC123456789012345DEF and more text 0123456789",
       true},
      {__LINE__, ">N123>Babc>AXYZ>B>>x", 5, "123abcXYZ>x", true},
      {__LINE__, "plain data in mode 5", 5, "plain data in mode 5", true},
      {__LINE__,
       std::string("A\xFF"
                   "B",
                   3),
       0,
       "A\xC3\xBF"
       "B",
       false},  // byte 255 does not end the data
      // line breaks that a fixed mode cannot carry go into byte segments
      {__LINE__, "123\r\n456", 1, "123\r\n456", true},
      {__LINE__, "\nAB CD\r", 2, "\nAB CD\r", true},
      {__LINE__, "\r\n\r\n", 1, "\r\n\r\n", true},
  };
  for (const Case& c : cases)
    for (unsigned level = 0; level < 4; ++level) {
      SCOPED_TRACE(::testing::Message() << c.line << " level " << level);
      int err = 1;
      auto b = Make(c.data, level, c.mode, err);
      ASSERT_TRUE(b) << err;
      EXPECT_EQ(err, 0);
      const GreyImage img = bartest::ToGrey(*b, 12);
      ZxingOptions o;
      o.formats = "QRCode";
      const Decoded z = ReadWithZxing(img, o);
      EXPECT_TRUE(z.ok) << z.error;
      EXPECT_EQ(z.text, c.expected);
      if (c.zbar) {
        const Decoded zb = ReadWithZbar(img);
        EXPECT_TRUE(zb.ok);
        EXPECT_EQ(zb.text, c.expected);
      }
    }
}

TEST(QrDecode, ForcedVersionsReadBack) {
  VersionReset reset;
  const std::string data = "V 0123";  // fits 1-H
  for (int version : {1, 2, 5, 7, 9, 10, 14, 20, 26, 27, 33, 40}) {
    const unsigned level = unsigned(version % 4);
    SCOPED_TRACE(version);
    QRCode_SetVersionAndParams(unsigned(version), 0);
    int err = 1;
    bartest::HeldBitmap b(QrCode_Encode(&err, 2, level, 1, 0, unsigned(-1), data.data(), unsigned(data.size())));
    ASSERT_TRUE(b) << err;
    EXPECT_EQ(b->Width(), (17 + 4 * version) * 2);
    const GreyImage img = bartest::ScaledGrey(*b, 2, 16);
    ZxingOptions o;
    o.formats = "QRCode";
    const Decoded z = ReadWithZxing(img, o);
    EXPECT_TRUE(z.ok) << z.error;
    EXPECT_EQ(z.text, data);
    const Decoded zb = ReadWithZbar(img);
    EXPECT_EQ(zb.text, data);
  }
}

TEST(QrDecode, LargestSymbolReadsBack) {
  std::string data;
  for (int i = 0; i < 2953; ++i) data += char('a' + i % 26);
  int err = 1;
  bartest::HeldBitmap b(QrCode_Encode(&err, 2, 0, 1, 3, unsigned(-1), data.data(), unsigned(data.size())));
  ASSERT_TRUE(b) << err;
  EXPECT_EQ(b->Width(), 177 * 2);
  ZxingOptions o;
  o.formats = "QRCode";
  EXPECT_EQ(ReadWithZxing(bartest::ScaledGrey(*b, 2, 16), o).text, data);
  data += "a";  // 2,954 bytes do not fit 40-L
  EXPECT_FALSE(Bitmap(QrCode_Encode(&err, 2, 0, 1, 3, unsigned(-1), data.data(), unsigned(data.size()))));
  EXPECT_EQ(err, -8);
}

TEST(QrDecode, ForcedMasksEqualLibzint) {
  // zint numbers the same levels from 1 and takes a mask as (mask + 1) << 8.
  for (int mask = 0; mask < 8; ++mask)
    for (int level = 0; level < 4; ++level) {
      SCOPED_TRACE(::testing::Message() << "mask " << mask << " level " << level);
      // Digits leave no choice of segments; the lengths reach versions 1 to 40.
      std::string data;
      const int length = 40 + (mask * 4 + level) * 95 + (mask == 7 && level == 0 ? 4000 : 0);
      for (int i = 0; i < length; ++i) data += char('0' + (i * 7 + i / 5) % 10);
      qr::Matrix m;
      ASSERT_EQ(qr::Encode(data, qr::Model::M2, level, 1, mask, 0, m), 0);
      ZintOptions zo;
      zo.symbology = BARCODE_QRCODE;
      zo.option1 = level + 1;
      zo.option3 = (mask + 1) << 8;
      const ZintSymbol z = EncodeWithZint(zo, data);
      ASSERT_TRUE(z.Ok()) << z.error;
      ASSERT_EQ(int(z.rows.size()), m.size);
      int diff = 0;
      for (int r = 0; r < m.size; ++r)
        for (int c = 0; c < m.size; ++c) diff += z.rows[std::size_t(r)][std::size_t(c)] != m.Dark(r, c);
      EXPECT_EQ(diff, 0);
    }
}

TEST(QrDecode, MicroQrEqualsLibzint) {
  struct Case {
    std::string data;
    int level;
    int version;  // expected
  };
  const Case cases[] = {
      {"12345", 0, 1},    {"0123456789", 1, 3},          {"ABCDEF12", 0, 3},   {"ABCDE1", 0, 2},
      {"HELLO 12", 1, 3}, {"0123456789012345678", 0, 3}, {"MICRO QR 4", 2, 4}, {"01234567890123456789012345", 1, 4}};
  for (const Case& c : cases)
    for (int mask = 0; mask < 4; ++mask) {
      SCOPED_TRACE(::testing::Message() << c.data << " mask " << mask);
      qr::Matrix m;
      ASSERT_EQ(qr::Encode(c.data, qr::Model::Micro, c.level,
                           c.data.find_first_not_of("0123456789") == std::string::npos ? 1 : 2, mask, 0, m),
                0);
      EXPECT_EQ(m.size, 9 + 2 * c.version);
      ZintOptions zo;
      zo.symbology = BARCODE_MICROQR;
      zo.option1 = c.level + 1;
      zo.option2 = c.version;
      zo.option3 = (mask + 1) << 8;
      const ZintSymbol z = EncodeWithZint(zo, c.data);
      ASSERT_TRUE(z.Ok()) << z.error;
      ASSERT_EQ(int(z.rows.size()), m.size);
      int diff = 0;
      for (int r = 0; r < m.size; ++r)
        for (int col = 0; col < m.size; ++col) diff += z.rows[std::size_t(r)][std::size_t(col)] != m.Dark(r, col);
      EXPECT_EQ(diff, 0);
    }
}

TEST(QrDecode, MicroQrReadsBack) {
  const std::string cases[] = {"12345",    "0123456789", "ABCDEF12",
                               "HELLO 12", "MICRO QR 4", "01234567890123456789012345",
                               "abc",      "Mixed 42",   "\x93\xfa\x96\x7b"};
  for (const std::string& data : cases)
    for (unsigned level = 0; level < 3; ++level)
      for (int mask = -1; mask < 4; ++mask) {
        SCOPED_TRACE(::testing::Message() << data << " level " << level << " mask " << mask);
        int err = 1;
        auto b = Make(data, level, 0, err, 2, unsigned(mask));
        if (!b) {
          EXPECT_EQ(err, -8);  // too long for M4 at this level
          continue;
        }
        ZxingOptions o;
        o.formats = "MicroQRCode";
        const Decoded z = ReadWithZxing(bartest::ScaledGrey(*b, 4, 16), o);
        EXPECT_TRUE(z.ok) << z.error;
        EXPECT_EQ(z.bytes, data);
      }
}

// Byte pairs that look like Shift JIS characters, most of them real ones and some with a
// second byte that is no trail byte (82 30 lies in the 16-bit range of Kanji mode), must come
// back byte for byte, whichever way their segments are chosen.
TEST(QrDecode, RandomShiftJisBytesReadBack) {
  std::mt19937 rng(20261216);
  const unsigned char leads[] = {0x81, 0x82, 0x88, 0x9F, 0xE0, 0xEA, 0xEB};
  const unsigned char trails[] = {0x40, 0x41, 0x7E, 0x80, 0x9F, 0xA5, 0xBF, 0xC0, 0xFC};
  const unsigned char nonTrails[] = {0x30, 0x39, 0x3F, 0x7F, 0xFD, 0xFF};
  auto randomPairs = [&](std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
      s += char(leads[rng() % sizeof leads]);
      s += rng() % 4 ? char(trails[rng() % sizeof trails]) : char(nonTrails[rng() % sizeof nonTrails]);
    }
    return s;
  };
  std::vector<std::string> samples = {"\x82\x30", "\x93\xfa\x82\x30\x96\x7b", "\xEB\xC0"};
  while (samples.size() < 80) samples.push_back(randomPairs(1 + rng() % 5));
  for (const std::string& bytes : samples) {
    struct Try {
      int model;
      unsigned mode;
      std::string data;
    };
    const Try tries[] = {{1, 0, bytes}, {1, 4, bytes}, {1, 5, ">K" + bytes}, {2, 0, bytes}, {2, 4, bytes}};
    for (const Try& t : tries) {
      SCOPED_TRACE(::testing::Message() << ::testing::PrintToString(bytes) << " model " << t.model << " mode "
                                        << t.mode);
      int err = 1;
      auto b = Make(t.data, 0, t.mode, err, t.model);
      if (!b) {
        EXPECT_EQ(err, -8);
        continue;
      }
      ZxingOptions o;
      o.formats = t.model == 2 ? "MicroQRCode" : "QRCode";
      const Decoded z = ReadWithZxing(bartest::ToGrey(*b, 24), o);
      EXPECT_TRUE(z.ok) << z.error;
      EXPECT_EQ(z.bytes, bytes);
    }
  }
}
