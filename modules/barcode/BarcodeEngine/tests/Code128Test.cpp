// Code set choice of the Code 128 encoder (cases of the symbology's own rules and of the
// engine's set counters), checked byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"

namespace {

std::vector<int> Encode(const std::string& text, int gs1 = 0) {
  unsigned char out[OVBAR_CODE128_BUFFER];
  OVBar_EncodeShortestCode128FromAscii(out, text.c_str(), gs1);
  std::vector<int> v;
  for (int i = 0; i < OVBAR_CODE128_BUFFER && out[i] != 255; ++i) v.push_back(out[i]);
  return v;
}

TEST(Code128Encoder, SetChoice) {
  struct Case {
    const char* name;
    std::string text;
    int gs1;
    std::vector<int> expected;
  } cases[] = {
      {"12: START C and one pair", "12", 0, {242, 128 + 12, 243}},
      {"123: START B and three characters", "123", 0, {241, '1', '2', '3', 243}},
      {"1234: START C and two pairs", "1234", 0, {242, 128 + 12, 128 + 34, 243}},
      {"12345: pairs, CODE B, 5", "12345", 0, {242, 128 + 12, 128 + 34, 232, '5', 243}},
      {"even digit run after letters",
       "abc12345678",
       0,
       {241, 'a', 'b', 'c', 231, 128 + 12, 128 + 34, 128 + 56, 128 + 78, 243}},
      {"odd digit run after letters",
       "abc1234567",
       0,
       {241, 'a', 'b', 'c', '1', 231, 128 + 23, 128 + 45, 128 + 67, 243}},
      {"control first: set A, lower case after SHIFT",
       "\x01"
       "a\x02",
       0,
       {240, 1, 230, 'a', 2, 243}},
      {"byte 200 is FNC4 and H", "\xc8", 0, {241, 234, 'H', 243}},
      {"GS1 adds FNC1",
       "0112345678901231",
       1,
       {242, 236, 128 + 1, 128 + 12, 128 + 34, 128 + 56, 128 + 78, 128 + 90, 128 + 12, 128 + 31, 243}},
      {"GS1 text already with FNC1: one FNC1",
       "\xaa"
       "10AB",
       1,
       {242, 236, 128 + 10, 232, 'A', 'B', 243}},
      {"manual START C, CODE C, lone digit",
       "\xbb\xb2"
       "5A",
       0,
       {242, 232, '5', 'A', 243}},
      {"escaped FNC1 byte is an ordinary character", "\xbc\xaa", 0, {241, 234, '*', 243}},
      // Bytes 64 to 127 count as the upper range: the set changes to B for them.
      {"NUL of set A",
       "\xfe"
       "A",
       0,
       {240, 254, 232, 'A', 243}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Encode(c.text, c.gs1), c.expected);
  }
}

TEST(Code128Encoder, TooLongTextGivesEmptyString) {
  EXPECT_TRUE(Encode(std::string(150, 'a')).empty());
  EXPECT_FALSE(Encode(std::string(90, 'a')).empty());
}

TEST(Code128Encoder, SetCounters) {
  EXPECT_EQ(OVBar_ControlCharsBeforeLowercase("\x01\x02"
                                              "a\x03"),
            2);
  EXPECT_EQ(OVBar_ControlCharsBeforeLowercase("ab\x01"), 0);
  EXPECT_EQ(OVBar_LowercaseCharsBeforeControl("aB1c\x01"
                                              "d"),
            3);
  EXPECT_EQ(OVBar_LowercaseCharsBeforeControl(""), 0);
}

}  // namespace
