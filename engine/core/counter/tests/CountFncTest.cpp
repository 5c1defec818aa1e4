#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/core/counter/CountFnc.h"
#include "platform/text/Codepage.h"

namespace {
enum Op { kAdd, kSub };
}

TEST(CountFnc, StepsOverDigitsAndLetters) {
  struct Case {
    int line;
    std::u16string text;
    Op op;
    std::int32_t step;
    std::u16string want;
    int fitted;  // 0: the counter wrapped
  } cases[] = {
      {__LINE__, u"0099", kAdd, 1, u"0100", 1},
      {__LINE__, u"A9", kAdd, 1, u"B0", 1},
      {__LINE__, u"a9", kAdd, 2, u"b1", 1},
      {__LINE__, u"AZ9", kAdd, 1, u"BA0", 1},
      {__LINE__, u"B0", kSub, 1, u"A9", 1},
      {__LINE__, u"Zz9", kSub, 26 * 10, u"Yz9", 1},
      {__LINE__, u"0000", kAdd, 0, u"0000", 1},
      // wrapping at either end is reported
      {__LINE__, u"99", kAdd, 205, u"04", 0},
      {__LINE__, u"999", kAdd, 1, u"000", 0},
      {__LINE__, u"ZZ", kAdd, 1, u"AA", 0},
      {__LINE__, u"zz", kAdd, 1, u"aa", 0},
      {__LINE__, u"000", kSub, 1, u"999", 0},
      {__LINE__, u"A0", kSub, 1, u"Z9", 0},
      {__LINE__, u"998", kAdd, 1, u"999", 1},
      // a fixed character keeps its place and the step goes on to the next position
      {__LINE__, u"1-1", kAdd, 10, u"2-1", 1},
      {__LINE__, u"A-9", kAdd, 1, u"B-0", 1},
      {__LINE__, u"2-0", kSub, 1, u"1-9", 1},
      {__LINE__, u"9-9", kAdd, 1, u"0-0", 0},
      {__LINE__, u"--", kAdd, 1, u"--", 0},
      {__LINE__, u"", kAdd, 1, u"", 0},
      {__LINE__, u"", kAdd, 0, u"", 1},
      // negative steps count the other way
      {__LINE__, u"0100", kAdd, -1, u"0099", 1},
      {__LINE__, u"0099", kSub, -1, u"0100", 1},
      {__LINE__, u"0000000000", kAdd, INT_MAX, u"2147483647", 1},
      {__LINE__, u"0000000000", kAdd, INT_MIN, u"7852516352", 0},
      {__LINE__, u"9999999999", kSub, INT_MIN, u"2147483647", 0},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.line);
    int fitted = c.op == kAdd ? CCountFnc::AddString(c.text, c.step) : CCountFnc::SubtractString(c.text, c.step);
    EXPECT_EQ(plat::Utf16ToUtf8(c.text), plat::Utf16ToUtf8(c.want));
    EXPECT_EQ(fitted, c.fitted);
  }
}

TEST(CountFnc, StepDigitsPerPosition) {
  std::vector<int> digits;
  EXPECT_EQ(CCountFnc::MakeDecString(u"A9", digits, 27, 2), 0u);
  EXPECT_EQ(digits, (std::vector<int>{2, 7}));
  EXPECT_EQ(CCountFnc::MakeDecString(u"1-1", digits, 10, 3), 0u);
  EXPECT_EQ(digits, (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(CCountFnc::MakeDecString(u"99", digits, 205, 2), 2u);  // left over
  EXPECT_EQ(digits, (std::vector<int>{0, 5}));
}

TEST(CountFnc, CounterPositionsInTheFormat) {
  struct Case {
    int line;
    std::u16string format, data;
    int ignoreLast;
    int result, start, length;
    std::u16string counter;
  } cases[] = {
      {__LINE__, u"AB^^^", u"XY123", 0, 0, 2, 3, u"123"},
      {__LINE__, u"AB^^^", u"XY123", 1, 0, 2, 2, u"12"},
      {__LINE__, u"^^A^", u"12X3", 1, 0, 0, 2, u"12"},
      {__LINE__, u"^^A^^^", u"12X345", 0, 0, 3, 3, u"345"},
      {__LINE__, u"X^\\^", u"-1A2", 0, 0, 1, 3, u"1A2"},
      {__LINE__, u"AB^^^", u"XY1", 0, 0, 2, 3, u"1"},  // data shorter than the run
      {__LINE__, u"AB^^^", u"XY", 0, 0, 2, 3, u""},
      {__LINE__, u"", u"", 0, -1, 0, 0, u""},
      {__LINE__, u"ABC", u"ABC", 0, -1, 3, 0, u""},
      {__LINE__, u"^", u"1", 1, -1, 1, 0, u""},
      {__LINE__, std::u16string(40, u'^'), std::u16string(40, u'0'), 0, 0, 0, 40, std::u16string(40, u'0')},
      {__LINE__, std::u16string(41, u'^'), std::u16string(41, u'0'), 0, -1, 41, 0, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    int start = -9, length = -9;
    std::u16string counter = u"stale";
    EXPECT_EQ(CCountFnc::GetAutoValue(&start, &length, c.format, c.data, c.ignoreLast, counter), c.result);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(length, c.length);
    EXPECT_EQ(counter, c.counter);
  }
  EXPECT_EQ(CCountFnc::IsCountFormatChar(u'^'), 1);
  EXPECT_EQ(CCountFnc::IsCountFormatChar(u'\\'), 1);
  EXPECT_EQ(CCountFnc::IsCountFormatChar(u'_'), 0);
}
