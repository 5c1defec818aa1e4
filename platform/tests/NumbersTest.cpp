#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "platform/text/Numbers.h"
#include "platform/text/Codepage.h"

using namespace ovn;

TEST(Numbers, ParseInt) {
  struct Case {
    const char* text;
    int valueA, digitsA, valueW, digitsW;
  } cases[] = {
      {"42", 42, 2, 42, 2},    {"  -17", -17, 2, -17, 2},
      {"12a", 12, 0, 12, 0},   {"- 5", 0, 0, -5, 1},  // only the wide form skips blanks after the sign
      {"", 0, 0, 0, 0},        {"-", 0, 0, 0, 0},
      {"12 34", 12, 2, 12, 2}, {"4294967297", 1, 10, 1, 10},  // wraps, never undefined
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    int digits = -1;
    EXPECT_EQ(ParseIntA(c.text, &digits), c.valueA);
    EXPECT_EQ(digits, c.digitsA);
    std::u16string w = plat::Utf8ToUtf16(c.text);
    EXPECT_EQ(ParseIntW(w.c_str(), &digits), c.valueW);
    EXPECT_EQ(digits, c.digitsW);
  }
}

TEST(Numbers, ParseHex) {
  struct Case {
    const char* text;
    std::uint32_t value;
    int ok;
  } cases[] = {
      {"ff", 255, 1}, {"  1A2b", 0x1A2B, 1}, {"fg", 0, 0}, {"", 0, 1}, {"10 zz", 16, 1}, {"-1", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    int ok = -1;
    EXPECT_EQ(ParseHexA(c.text, &ok), c.value);
    EXPECT_EQ(ok, c.ok);
    std::u16string w = plat::Utf8ToUtf16(c.text);
    EXPECT_EQ(ParseHexW(w.c_str(), &ok), c.value);
    EXPECT_EQ(ok, c.ok);
  }
  // only the first 79 characters are read
  std::string longText(79, '0');
  longText += "Z";
  int ok = 0;
  EXPECT_EQ(ParseHexA(longText.c_str(), &ok), 0u);
  EXPECT_EQ(ok, 1);
}

TEST(Numbers, HexPairs) {
  std::uint8_t b = 0;
  EXPECT_EQ(HexPairToByteA("aF", &b), 1);
  EXPECT_EQ(b, 0xAF);
  EXPECT_EQ(HexPairToByteW(u"0g", &b), 0);
  EXPECT_EQ(HexPairToByteA("a", &b), 0);  // stops at the terminator
  EXPECT_EQ(HexPairToByteA("", &b), 0);

  int count = -1;
  plat::HGLOBAL h = HexTextToGlobalBytes(&count, u"41\r\n42zz4");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(plat::GlobalSize(h), 10u);  // text length + 1
  ASSERT_EQ(count, 4);
  auto* p = static_cast<const std::uint8_t*>(plat::GlobalLock(h));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(p), 4), std::string("AB\0\0", 4));
  plat::GlobalUnlock(h);
  plat::GlobalFree(h);
}

TEST(Numbers, SafeMulDivAndLeapYears) {
  EXPECT_EQ(SafeMulDiv(10, 3, 4), 7);
  EXPECT_EQ(SafeMulDiv(-10, 3, 4), -7);  // toward zero
  EXPECT_EQ(SafeMulDiv(5, 5, 0), 0);
  EXPECT_EQ(SafeMulDiv(65536, 65536, 1), 0);  // 32-bit product
  EXPECT_EQ(SafeMulDiv(INT_MIN, 1, -1), INT_MIN);
  for (int y : {1600, 1996, 2000, 2024}) EXPECT_TRUE(IsLeapYear(y)) << y;
  for (int y : {1700, 1900, 2023, 2100}) EXPECT_FALSE(IsLeapYear(y)) << y;
}
