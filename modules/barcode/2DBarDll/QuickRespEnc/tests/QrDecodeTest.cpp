// QR Code Model 2 symbols read back by zxing-cpp and zbar over the levels, the segmentation
// modes and a sample of forced versions; Micro QR, which neither Debian reader reads, and
// forced masks compared module for module with libzint.
#include <gtest/gtest.h>

#include <zint.h>

#include <memory>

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

bartest::HeldBitmap Make(const std::string& data, unsigned level, unsigned mode, int& err,
                                         int model = 1, unsigned mask = unsigned(-1)) {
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
      {__LINE__, "ABC123456789012345DEF and more text 0123456789", 0, "ABC123456789012345DEF and more text 0123456789", true},
      {__LINE__, ">N123>Babc>AXYZ>B>>x", 5, "123abcXYZ>x", true},
      {__LINE__, "plain data in mode 5", 5, "plain data in mode 5", true},
      {__LINE__, std::string("A\xFF" "B", 3), 0, "A\xC3\xBF" "B", false},  // byte 255 does not end the data
      {__LINE__, "12\r\n34", 1, "1234", true},  // numeric mode drops line breaks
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
    bartest::HeldBitmap b(
        QrCode_Encode(&err, 2, level, 1, 0, unsigned(-1), data.data(), unsigned(data.size())));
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
  const Case cases[] = {{"12345", 0, 1}, {"0123456789", 1, 3}, {"ABCDEF12", 0, 3}, {"ABCDE1", 0, 2}, {"HELLO 12", 1, 3},
                        {"0123456789012345678", 0, 3}, {"MICRO QR 4", 2, 4}, {"01234567890123456789012345", 1, 4}};
  for (const Case& c : cases)
    for (int mask = 0; mask < 4; ++mask) {
      SCOPED_TRACE(::testing::Message() << c.data << " mask " << mask);
      qr::Matrix m;
      ASSERT_EQ(qr::Encode(c.data, qr::Model::Micro, c.level, c.data.find_first_not_of("0123456789") == std::string::npos ? 1 : 2,
                           mask, 0, m),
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
