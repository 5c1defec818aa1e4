// GS1 application identifiers: the parser, the check-digit filler and the human-readable
// text, checked against zxing-cpp's reading of the drawn symbol.
#include <gtest/gtest.h>
#include <ZXing/GTIN.h>

#include <cstring>
#include <string>

#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"
#include "modules/barcode/BarcodeEngine/tests/DrawHelpers.h"

namespace ZXing {
// zxing-cpp's own GS1 element-string to human-readable conversion (exported by the library).
std::string HRIFromGS1(const std::string& gs1);
}  // namespace ZXing

namespace {

int RecordIndex(const char* ai) {
  const tagAIDEFINITION* t = OVBar_GetEan128AItab();
  for (int i = 0; t[i].ai[0]; ++i)
    if (std::strcmp(t[i].ai, ai) == 0) return i;
  return -1;
}

TEST(Gs1Table, ShapeOfTheTable) {
  const tagAIDEFINITION* t = OVBar_GetEan128AItab();
  int n = 0, eightNine = 0;
  for (; t[n].ai[0]; ++n) {
    SCOPED_TRACE(t[n].ai);
    eightNine += std::strcmp(t[n].ai, "8009") == 0;
    EXPECT_GE(t[n].prefixLength, int(std::strlen(t[n].ai)));
    EXPECT_GT(t[n].maxLength, 0);
    if (t[n].aiDigits) {
      EXPECT_GT(t[n].prefixLength, t[n].aiDigits);
    }
  }
  EXPECT_EQ(n, 162);
  EXPECT_EQ(eightNine, 2);
  EXPECT_EQ(t[n].prefixLength, 0);
}

TEST(Gs1Parser, WalksFieldByField) {
  const char text[] =
      "3102000123\xaa"
      "10ABC";
  char value[OVBAR_AI_VALUE_BUFFER];
  const tagAIDEFINITION* record = nullptr;
  int index = -1;
  const char* start = nullptr;
  const char* next = OVBar_GetNextAIfieldFromString(text, value, &record, &index, &start);
  ASSERT_EQ(next, text + 10);
  EXPECT_STREQ(value, "2000123");
  EXPECT_STREQ(record->ai, "310");
  EXPECT_EQ(index, RecordIndex("310"));
  EXPECT_EQ(start, text);
  next = OVBar_GetNextAIfieldFromString(next, value, &record, &index, &start);
  ASSERT_EQ(next, text + std::strlen(text));
  EXPECT_STREQ(value, "ABC");
  EXPECT_STREQ(record->ai, "10");
  EXPECT_EQ(start, text + 11);
  EXPECT_EQ(OVBar_GetNextAIfieldFromString(next, value, &record, &index, &start), nullptr);
  EXPECT_EQ(OVBar_GetNextAIfieldFromString("", value, &record, &index, &start), nullptr);
  EXPECT_EQ(OVBar_GetNextAIfieldFromString("XY", value, &record, &index, &start), nullptr);
}

TEST(Gs1Parser, LowerCaseEndsANumericField) {
  char value[OVBAR_AI_VALUE_BUFFER];
  const char* start;
  const char* next = OVBar_GetNextAIfieldFromString("0012a", value, nullptr, nullptr, &start);
  ASSERT_NE(next, nullptr);
  EXPECT_STREQ(value, "12");
}

TEST(Gs1CheckDigits, FillsAi00To02) {
  char text[] =
      "0195011015300000\xaa"
      "10X";
  EXPECT_EQ(OVBar_CalcEAN128AIcheckDigits(text), 2);
  EXPECT_TRUE(ZXing::GTIN::IsCheckDigitValid(std::string(text + 2, 14)));
  char sscc[] =
      "00"
      "012345600000000000";
  EXPECT_EQ(OVBar_CalcEAN128AIcheckDigits(sscc), 2);
  EXPECT_TRUE(ZXing::GTIN::IsCheckDigitValid(std::string(sscc + 2, 18)));
  char none[] = "10ABC";
  EXPECT_EQ(OVBar_CalcEAN128AIcheckDigits(none), -1);
}

TEST(Gs1HumanReadable, Forms) {
  char out[OVBAR_HUMAN_READABLE_BUFFER];
  OVBar_MakeHumanReadableEAN128(out,
                                "0109501101530003\xaa"
                                "10ABC",
                                1, 0);
  EXPECT_STREQ(out, "(01)09501101530003(10)ABC");
  OVBar_MakeHumanReadableEAN128(out,
                                "\xaa"
                                "0109501101530003\xaa"
                                "10ABC",
                                0, 0);
  EXPECT_STREQ(out,
               "0109501101530003"
               "10ABC");
  OVBar_MakeHumanReadableEAN128(out, "3102000123", 1, 0);
  EXPECT_STREQ(out, "(3102)000123");
  std::string longText = "10" + std::string(400, 'A');
  OVBar_MakeHumanReadableEAN128(out, longText.c_str(), 0, 0);
  EXPECT_EQ(std::strlen(out), std::size_t(OVBAR_HUMAN_READABLE_BUFFER - 1));
}

// The drawn GS1-128 symbol, read by zxing-cpp: its element string gives the same
// human-readable text, and the AI check digits are valid.
TEST(Gs1AgainstZxing, HumanReadableAndCheckDigits) {
  const char* inputs[] = {
      "0195011015300000\xaa"
      "17150101\xaa"
      "10AB-123",
      "\xaa"
      "00"
      "012345600000000000"
      "3102000123",
      "02"
      "95011015300000"
      "37"
      "12\xaa"
      "400PO-4711",
      "2531234567890123X1\xaa"
      "8003"
      "09501101530003"
      "A1",
  };
  for (const char* input : inputs) {
    SCOPED_TRACE(input);
    std::string data = input;
    OVBar_CalcEAN128AIcheckDigits(data.data());
    bce::test::DcDrawn d = bce::test::DrawWithDc(OVBAR_EAN128, data, 2, 0, true, 0, 0, 60, false, 70, 4);
    ASSERT_EQ(d.result, 1);
    testsupport::ZxingOptions o;
    o.formats = "Code128";
    auto z = testsupport::ReadWithZxing(d.image, o);
    ASSERT_TRUE(z.ok) << z.error;
    EXPECT_EQ(z.symbologyId, "]C1");
    char ours[OVBAR_HUMAN_READABLE_BUFFER];
    OVBar_MakeHumanReadableEAN128(ours, data.c_str(), 1, 0);
    EXPECT_EQ(std::string(ours), ZXing::HRIFromGS1(z.text));
    // Every AI 00-02 of the element string carries a valid check digit.
    for (std::size_t pos = 0; pos + 2 <= z.text.size();) {
      std::string ai = z.text.substr(pos, 2);
      if (ai == "00") {
        EXPECT_TRUE(ZXing::GTIN::IsCheckDigitValid(z.text.substr(pos + 2, 18)));
      }
      if (ai == "01" || ai == "02") {
        EXPECT_TRUE(ZXing::GTIN::IsCheckDigitValid(z.text.substr(pos + 2, 14)));
      }
      std::size_t gs = z.text.find('\x1d', pos);
      if (ai == "00" || ai == "01" || ai == "02")
        pos += ai == "00" ? 20 : 16;
      else if (gs == std::string::npos)
        break;
      else
        pos = gs + 1;
    }
  }
}

}  // namespace
