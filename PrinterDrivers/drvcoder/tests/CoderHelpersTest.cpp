// The plain routines of the service pages, one table of cases each.
#include <gtest/gtest.h>

#include <string>

#include "PrinterDrivers/drvcoder/CoderHelpers.h"
#include "PrinterDrivers/drvcoder/CoderSettings.h"

namespace {

TEST(CoderHelpers, BlankTextsBytesAndPatterns) {
  struct Blank {
    const char* text;
    std::size_t length;
    int blank;
  };
  for (const Blank& c : {Blank{"  ab", 2, 1}, Blank{" a", 5, 0}, Blank{"", 3, 1}, Blank{"   ", 9, 1}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsBlankText(c.text, c.length), c.blank);
  }
  const unsigned char high = 0x80, low = 0x01;
  EXPECT_LT(CompareBytes(&high, &low, 1), 0);  // signed bytes
  EXPECT_GT(CompareBytes(&low, &high, 1), 0);
  EXPECT_EQ(CompareBytes("abcX", "abcY", 3), 0);
  struct Find {
    const char* text;
    const char* pattern;
    int at;
  };
  for (const Find& c : {Find{"abc", "", 0}, Find{"ab", "abc", -1}, Find{"DD+3MM", "+3", 2}, Find{"abab", "ba", 1},
                        Find{"abc", "x", -1}}) {
    SCOPED_TRACE(std::string(c.text) + "/" + c.pattern);
    EXPECT_EQ(FindTextIndex(c.text, c.pattern), c.at);
  }
}

TEST(CoderHelpers, TrimCopyAndRotate) {
  std::string text = "AB  ";
  EXPECT_EQ(TrimTrailingBlanks(text), 1);
  EXPECT_EQ(text, "AB");
  text = "   ";
  EXPECT_EQ(TrimTrailingBlanks(text), -1);
  std::string out;
  EXPECT_EQ(CopyUntilChar("name=value", out, '='), 5u);
  EXPECT_EQ(out, "name");
  EXPECT_EQ(CopyUntilChar("name", out, '='), 4u);
  EXPECT_EQ(out, "name");
  struct Rotate {
    unsigned value;
    int count;
    unsigned result;
  };
  for (const Rotate& c : {Rotate{0x01, 1, 0x80}, Rotate{0x01, 8, 0x01}, Rotate{0x1A5, 4, 0x5A}, Rotate{0x03, 1, 0x81}}) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(RotateByteRight(c.value, c.count), c.result);
  }
}

TEST(CoderHelpers, DigitsDayLettersAndDayOffsets) {
  bool ok = true;
  EXPECT_EQ(ParseFixedDigits("12a", &ok, 3), 0);
  EXPECT_FALSE(ok);
  EXPECT_EQ(ParseFixedDigits("0423x", &ok, 4), 423);
  EXPECT_TRUE(ok);
  EXPECT_EQ(ParseFixedDigits("7", &ok, 2), 0);
  EXPECT_FALSE(ok);
  struct Letter {
    char c;
    int place;
    char letter;
  };
  for (const Letter& c : {Letter{'m', 0, 'M'}, Letter{'\xE9', 3, '4'}, Letter{'{', 0, '1'}, Letter{'7', 2, '7'}}) {
    SCOPED_TRACE(int(c.c));
    EXPECT_EQ(DayCodeLetter(c.c, c.place), c.letter);
  }
  CoderSettings newer, older;
  ASSERT_TRUE(ParseCoderParams("NG8", newer));
  ASSERT_TRUE(ParseCoderParams("TT64", older));  // no firmware word: below 520
  struct Offset {
    const CoderSettings* settings;
    const char* format;
    int offset;
    const char* left;
  };
  for (const Offset& c : {Offset{&newer, "DD+3.MM.YY", 3, "DD.MM.YY"}, Offset{&newer, "MM/DD+12", 12, "MM/DD"},
                          Offset{&newer, "DD+.MM", 0, "DD+.MM"}, Offset{&newer, "DD.MM", 0, "DD.MM"},
                          Offset{&older, "DD+3.MM", 0, "DD+3.MM"}}) {
    SCOPED_TRACE(c.format);
    std::string format = c.format;
    EXPECT_EQ(TakeDayOffset(format, *c.settings), c.offset);
    EXPECT_EQ(format, c.left);
  }
}

}  // namespace
