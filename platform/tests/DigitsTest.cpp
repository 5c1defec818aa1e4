#include "platform/text/Digits.h"

#include <gtest/gtest.h>

#include <string>

TEST(Digits, AsciiDigitsOnly) {
  for (int c = -128; c < 128; ++c) EXPECT_EQ(plat::IsAsciiDigit(static_cast<char>(c)), c >= '0' && c <= '9') << c;
  // Digits of other scripts and code units that end in an ASCII digit's low byte.
  for (char16_t c : {u'\u0663', u'\uFF10', u'\u0130', u'\u0230', u'\u3039'})
    EXPECT_FALSE(plat::IsAsciiDigit(c)) << int(c);
  EXPECT_TRUE(plat::IsAsciiDigit(std::uint16_t('7')));
  EXPECT_TRUE(plat::AllAsciiDigits(std::string_view("0123456789")));
  EXPECT_TRUE(plat::AllAsciiDigits(std::u16string_view(u"")));
  EXPECT_FALSE(plat::AllAsciiDigits(std::string_view("12 3")));
  EXPECT_FALSE(plat::AllAsciiDigits(std::u16string_view(u"12\uFF13")));
}

TEST(Digits, HexDigits) {
  const std::string digits = "0123456789abcdef";
  for (int c = -128; c < 128; ++c) {
    std::size_t at = digits.find(char(c >= 'A' && c <= 'Z' ? c + 32 : c));
    int want = c > 0 && at != std::string::npos ? int(at) : -1;
    EXPECT_EQ(plat::HexDigitValue(static_cast<char>(c)), want) << c;
  }
  EXPECT_EQ(plat::HexDigitValue(u'\uFF21'), -1);  // fullwidth A
  EXPECT_EQ(plat::HexDigitValue(0x141u), -1);     // 'A' + 256
  for (unsigned v = 0; v < 40; ++v) EXPECT_EQ(plat::HexDigitValue(plat::HexDigitChar(v)), int(v % 16));
}

TEST(Digits, DecimalDigitValues) {
  for (int c = -128; c < 128; ++c)
    EXPECT_EQ(plat::DecDigitValue(static_cast<char>(c)), c >= '0' && c <= '9' ? c - '0' : -1) << c;
  EXPECT_EQ(plat::DecDigitValue(u'\u0663'), -1);  // Arabic-Indic three
}

TEST(Digits, HexBytesOfTwoDigits) {
  struct Case {
    const char* text;
    bool ok;
    std::uint8_t byte;  // 0x5A when the call must leave it alone
  };
  const Case cases[] = {
      {"00", true, 0x00}, {"ff", true, 0xFF}, {"A7", true, 0xA7}, {"9b", true, 0x9B}, {"G1", false, 0x5A},
      {"1G", false, 0x5A}, {" 1", false, 0x5A}, {"", false, 0x5A},  // ends before the first digit
      {"3", false, 0x5A},                                            // ends before the second
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::uint8_t out = 0x5A;
    EXPECT_EQ(plat::ParseHexByte(c.text, &out), c.ok);
    EXPECT_EQ(out, c.byte);
  }
  std::uint8_t out = 0;
  EXPECT_TRUE(plat::ParseHexByte(u"c3", &out));
  EXPECT_EQ(out, 0xC3);
}
