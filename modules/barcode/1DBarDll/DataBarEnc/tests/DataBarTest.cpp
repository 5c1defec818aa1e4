// GS1 DataBar: read back by zxing-cpp, module patterns equal to libzint's, sizes, error
// codes and the human-readable line.
#include <gtest/gtest.h>

#include <zint.h>

#include <cstring>

#include "modules/barcode/1DBarDll/DataBarEnc/DataBarEnc.h"
#include "modules/barcode/1DBarDll/DataBarEnc/DbAi.h"
#include "modules/barcode/1DBarDll/DataBarEnc/DbSymbol.h"
#include "modules/barcode/common/tests/ToGrey.h"
#include "testsupport/zint/ZintReference.h"

using namespace testsupport;
using bartest::HeldBitmap;

namespace {

const char kFnc1 = char(170);

HeldBitmap Omni(int& err, int variant, const std::string& data, int x = 2, int h = 0, int* min = nullptr,
                int* fixed = nullptr, const tagRSSTEXT* text = nullptr) {
  int m = 0, f = 0;
  return HeldBitmap(
      RSS14_Encode(&err, min ? min : &m, fixed ? fixed : &f, x, 1, h, 0, variant, data.data(), int(data.size()), text));
}

HeldBitmap Expanded(int& err, const std::string& data, int segments = 0, int aiFlag = 1, int* min = nullptr,
                    int* total = nullptr) {
  int m = 0, t = 0;
  return HeldBitmap(RSS_Enhanced_Encode(&err, min ? min : &m, total ? total : &t, 2, 1, segments, 0, 0, aiFlag,
                                        data.data(), int(data.size()), nullptr));
}

// The rows of modules of a bitmap painted `x` pixels per module, one per distinct band.
std::vector<std::vector<bool>> Modules(const ovnbar::MonoBitmap& b, int x, int width) {
  std::vector<std::vector<bool>> rows;
  for (int y = 0; y < b.Height(); ++y) {
    std::vector<bool> row(static_cast<std::size_t>(width));
    for (int c = 0; c < width; ++c) row[std::size_t(c)] = b.IsBlack(c * x, y);
    if (rows.empty() || rows.back() != row) rows.push_back(row);
  }
  return rows;
}

std::vector<std::vector<bool>> PatternRows(const databar::Pattern& p) {
  std::vector<std::vector<bool>> rows;
  for (const databar::Row& r : p.rows) rows.emplace_back(r.modules.begin(), r.modules.end());
  return rows;
}

std::vector<std::vector<bool>> ZintRows(int symbology, const std::string& data, int option2 = 0) {
  ZintOptions o;
  o.symbology = symbology;
  o.inputMode = symbology == BARCODE_DBAR_EXP || symbology == BARCODE_DBAR_EXPSTK ? GS1_MODE : DATA_MODE;
  o.option2 = option2;
  const ZintSymbol z = EncodeWithZint(o, data);
  EXPECT_TRUE(z.Ok()) << z.error;
  return z.rows;
}

}  // namespace

TEST(DataBar, OmniAndTruncatedReadBack) {
  for (int variant : {0, 1}) {
    for (const std::string gtin : {"09501234567890", "00000000000000", "19999999999999", "04012345678901"}) {
      SCOPED_TRACE(::testing::Message() << variant << " " << gtin);
      // The check digit of the last place, computed here.
      std::string data = "01" + gtin.substr(0, 13);
      int sum = 0;
      for (int i = 0; i < 13; ++i) sum += (data[std::size_t(2 + i)] - '0') * (i % 2 ? 1 : 3);
      data += char('0' + (10 - sum % 10) % 10);
      int err = 1;
      HeldBitmap b = Omni(err, variant, data, 2, 80);
      ASSERT_TRUE(b) << err;
      EXPECT_EQ(b->Width(), 192);
      ZxingOptions o;
      o.formats = "DataBar";
      const Decoded z = ReadWithZxing(bartest::ToGrey(*b, 20), o);
      EXPECT_TRUE(z.ok) << z.error;
      EXPECT_EQ(z.text, data.substr(2));
      EXPECT_EQ(PatternRows(databar::OmniPattern(std::stoull(data.substr(2, 13)), 0)),
                ZintRows(BARCODE_DBAR_OMN, data.substr(2, 13)));
    }
  }
}

TEST(DataBar, StackedFormsAndLimitedEqualLibzint) {
  for (const std::string digits :
       {"0950123456789", "0000000000000", "1999999999999", "0401234567890", "1234567890123"}) {
    SCOPED_TRACE(digits);
    const std::uint64_t v = std::stoull(digits);
    EXPECT_EQ(PatternRows(databar::OmniPattern(v, 2)), ZintRows(BARCODE_DBAR_STK, digits));
    EXPECT_EQ(PatternRows(databar::OmniPattern(v, 3)), ZintRows(BARCODE_DBAR_OMNSTK, digits));
    // libzint adds five light modules to Limited's 74 (the 2011 edition's right guard).
    std::vector<std::vector<bool>> zintLimited = ZintRows(BARCODE_DBAR_LTD, digits);
    for (auto& row : zintLimited) row.resize(74);
    EXPECT_EQ(PatternRows(databar::LimitedPattern(v)), zintLimited);
  }
  // The entry points paint the same patterns.
  int err = 0, min = 0, fixed = 0;
  HeldBitmap b = Omni(err, 2, "0109501234567891", 1, 0, &min, &fixed);
  ASSERT_TRUE(b);
  EXPECT_EQ(min, 13);
  EXPECT_EQ(fixed, 13);
  EXPECT_EQ(b->Width(), 50);
  EXPECT_EQ(b->Height(), 13);
  EXPECT_EQ(Modules(*b, 1, 50), ZintRows(BARCODE_DBAR_STK, "0950123456789"));
  int lmin = 0;
  const std::string ltd = "0115012345678907";
  HeldBitmap l(RSS_Limited_Encode(&err, &lmin, 1, 0, 0, ltd.data(), 16, nullptr));
  ASSERT_TRUE(l) << err;
  EXPECT_EQ(l->Width(), 74);
  EXPECT_EQ(l->Height(), 10);
  std::vector<std::vector<bool>> zintLimited = ZintRows(BARCODE_DBAR_LTD, "1501234567890");
  zintLimited[0].resize(74);
  EXPECT_EQ(Modules(*l, 1, 74), zintLimited);
}

TEST(DataBar, ExpandedReadBackAsGs1) {
  struct Case {
    int line;
    std::string data;
    std::string gs1;  // zxing-cpp's text, identifiers in parentheses
  };
  const Case cases[] = {
      {__LINE__, "0109501234567891" + std::string(1, kFnc1) + "10ABC-12/x", "(01)09501234567891(10)ABC-12/x"},
      {__LINE__,
       "0190012345678908"
       "3103001750",
       "(01)90012345678908(3103)001750"},  // method 0100
      {__LINE__,
       "0190012345678908"
       "3202000156",
       "(01)90012345678908(3202)000156"},  // method 0101
      {__LINE__,
       "0190012345678908"
       "3102000012"
       "11100224",
       "(01)90012345678908(3102)000012(11)100224"},
      {__LINE__,
       "0190012345678908"
       "3922123",
       "(01)90012345678908(3922)123"},  // method 01100
      {__LINE__,
       "0190012345678908"
       "3932978123",
       "(01)90012345678908(3932)978123"},  // method 01101
      {__LINE__, "10ABCdef 123" + std::string(1, kFnc1) + "21SERIAL!%", "(10)ABCdef 123(21)SERIAL!%"},
      {__LINE__, "8200http://orvane.example/x?a=1", "(8200)http://orvane.example/x?a=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    int err = 1;
    HeldBitmap b = Expanded(err, c.data);
    ASSERT_TRUE(b) << err;
    ZxingOptions o;
    o.formats = "DataBarExpanded";
    const Decoded z = ReadWithZxing(bartest::ToGrey(*b, 20), o);
    EXPECT_TRUE(z.ok) << z.error;
    EXPECT_EQ(z.text, c.gs1);
  }
}

TEST(DataBar, ExpandedWithoutAiFlagIsGeneralPurpose) {
  // The data goes in unchanged; byte 170 stands for FNC1.
  int err = 1;
  HeldBitmap b = Expanded(err, "10LOT42" + std::string(1, kFnc1) + "21abc", 0, 0);
  ASSERT_TRUE(b) << err;
  ZxingOptions o;
  o.formats = "DataBarExpanded";
  EXPECT_EQ(ReadWithZxing(bartest::ToGrey(*b, 20), o).text, "(10)LOT42(21)abc");
}

TEST(DataBar, ExpandedPatternsEqualLibzint) {
  struct Case {
    std::string ours, zint;
  };
  const Case cases[] = {
      {"0109501234567891"
       "3103001750",
       "[01]09501234567890[3103]001750"},
      {"0190012345678908"
       "3103001750",
       "[01]90012345678908[3103]001750"},
      {"0109501234567891"
       "1012345678901234",
       "[01]09501234567890[10]12345678901234"},
      {"0190012345678908"
       "3102000012"
       "11100224",
       "[01]90012345678908[3102]000012[11]100224"},
      {"0190012345678908"
       "3922123",
       "[01]90012345678908[3922]123"},
      {"0190012345678908"
       "3932978123",
       "[01]90012345678908[3932]978123"},
      {"0112345678901231", "[01]12345678901231"},  // zxing-cpp 1.4 reads no method 1 symbol without more data
  };
  for (const Case& c : cases)
    for (int columns : {0, 1, 2, 3}) {
      SCOPED_TRACE(::testing::Message() << c.zint << " columns " << columns);
      int err = 1;
      HeldBitmap b = Expanded(err, c.ours, columns * 2);
      ASSERT_TRUE(b) << err;
      const std::vector<std::vector<bool>> zint =
          ZintRows(columns ? BARCODE_DBAR_EXPSTK : BARCODE_DBAR_EXP, c.zint, columns);
      ASSERT_FALSE(zint.empty());
      std::vector<std::vector<bool>> ours = Modules(*b, 2, int(zint[0].size()));
      EXPECT_EQ(ours, zint);
    }
}

TEST(DataBar, SizesAndErrorCodes) {
  int err = 1, min = 0;
  HeldBitmap b = Omni(err, 0, "0109501234567891", 2, 0);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->Width(), 192);
  EXPECT_EQ(b->Height(), 66);
  EXPECT_FALSE(Omni(err, 0, "0109501234567891", 2, 40, &min));
  EXPECT_EQ(err, -1);
  EXPECT_EQ(min, 66);
  EXPECT_TRUE(Omni(err, 0, "0109501234567891", 2, min));
  EXPECT_TRUE(Omni(err, 1, "0109501234567891", 2, 26));
  EXPECT_FALSE(Omni(err, 2, "0109501234567891", 2, 30));
  EXPECT_EQ(err, -2);
  HeldBitmap so = Omni(err, 3, "0109501234567891", 1, 0, &min);
  ASSERT_TRUE(so);
  EXPECT_EQ(min, 69);
  EXPECT_EQ(so->Height(), 69);

  struct Case {
    int line;
    std::string data;
    int variant, err;
  };
  const Case cases[] = {
      {__LINE__, "0109501234567890", 0, -6}, {__LINE__, "0209501234567891", 0, -3},
      {__LINE__, "010950123456789", 0, -4},  {__LINE__, "01095012345678A0", 0, -3},
      {__LINE__, "0109501234567891", 4, -5}, {__LINE__, "0109501234567891", -1, -5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_FALSE(Omni(err, c.variant, c.data));
    EXPECT_EQ(err, c.err);
  }
  const std::string ltd = "0125012345678904";  // indicator 2
  EXPECT_FALSE(HeldBitmap(RSS_Limited_Encode(&err, &min, 1, 0, 0, ltd.data(), 16, nullptr)));
  EXPECT_EQ(err, -8);
  EXPECT_FALSE(Expanded(err, "0109501234567891", 3));
  EXPECT_EQ(err, -9);
  EXPECT_FALSE(Expanded(err, std::string(400, '1')));
  EXPECT_EQ(err, -4);
  EXPECT_FALSE(Expanded(err, "99ABC{}"));  // "{" is no character of the field
  EXPECT_EQ(err, -3);
  int total = 0;
  HeldBitmap stacked = Expanded(err,
                                "0109501234567891"
                                "3103001750",
                                2, 1, &min, &total);
  ASSERT_TRUE(stacked);
  EXPECT_EQ(total, min);
  EXPECT_EQ(stacked->Height(), total);
}

TEST(DataBar, HumanReadableLine) {
  const std::string data = "0109501234567890" + std::string(1, kFnc1) + "10ABC";
  EXPECT_EQ(databar::HumanReadable(data, 1), data);
  EXPECT_EQ(databar::HumanReadable(data, 0), "(01)09501234567890(10)ABC");
  EXPECT_EQ(databar::HumanReadable(data, 2), "(01)  0 9501234  56789  0  (10)  ABC");
  EXPECT_EQ(databar::HumanReadable("3102000123", 0), "(3102)000123");

  tagRSSTEXT t{};
  t.showText = 1;
  t.gap = 2;
  std::strcpy(t.font.lfFaceName, "Liberation Sans");
  t.font.lfHeight = -14;
  int err = 0;
  HeldBitmap plain = Omni(err, 0, "0109501234567891", 1, 40);
  HeldBitmap below = Omni(err, 0, "0109501234567891", 1, 40, nullptr, nullptr, &t);
  ASSERT_TRUE(below);
  EXPECT_GT(below->Height(), 40 + 2);
  // The symbol stays on top, centred; the text goes below it.
  int sx = (below->Width() - 96) / 2;
  for (int x = 0; x < 96; ++x) EXPECT_EQ(below->IsBlack(sx + x, 0), plain->IsBlack(x, 0));
  t.textAbove = 1;
  HeldBitmap above = Omni(err, 0, "0109501234567891", 1, 40, nullptr, nullptr, &t);
  ASSERT_TRUE(above);
  sx = (above->Width() - 96) / 2;
  for (int x = 0; x < 96; ++x) EXPECT_EQ(above->IsBlack(sx + x, above->Height() - 1), plain->IsBlack(x, 39));
  // Spread: the line runs from the left edge to the right edge of the symbol's width.
  t.textAbove = 0;
  t.alignment = 3;
  t.font.lfHeight = -9;
  HeldBitmap spread = Omni(err, 0, "0109501234567891", 2, 66, nullptr, nullptr, &t);
  ASSERT_TRUE(spread);
  ASSERT_EQ(spread->Width(), 192);
  int first = 192, last = -1;
  for (int y = 68; y < spread->Height(); ++y)
    for (int x = 0; x < 192; ++x)
      if (spread->IsBlack(x, y)) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  EXPECT_LT(first, 4);
  EXPECT_GT(last, 192 - 12);
  // A line wider than the symbol widens the bitmap.
  t.font.lfHeight = -40;
  HeldBitmap wide = Omni(err, 0, "0109501234567891", 1, 40, nullptr, nullptr, &t);
  ASSERT_TRUE(wide);
  EXPECT_GT(wide->Width(), 96);
}
