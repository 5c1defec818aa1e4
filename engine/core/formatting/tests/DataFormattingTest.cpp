#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/formatting/DataFormatting.h"
#include "platform/text/Codepage.h"

namespace {

struct Rule {
  bool number = false;
  int decimals = 0;
  char16_t dec = 0, thou = 0;
  bool ignoreNegative = false;
  int fixedLength = 0;
  bool rightAdjust = false, leadingZeros = false;
  std::u16string prefix = {}, suffix = {};

  ADVANCED_FORMATTING_RULE Make() const {
    ADVANCED_FORMATTING_RULE r;
    std::memset(&r, 0, sizeof r);
    r.isNumber = number;
    r.decimals = decimals;
    r.decimalSeparator = dec;
    r.thousandsSeparator = thou;
    r.ignoreNegative = ignoreNegative;
    r.fixedLength = fixedLength;
    r.rightAdjust = rightAdjust;
    r.leadingZeros = leadingZeros;
    prefix.copy(r.prefix, 30);
    suffix.copy(r.suffix, 30);
    return r;
  }
};

const Rule kMoney{.number = true, .decimals = 2, .dec = u'.', .thou = u','};
const Rule kEuro{.number = true, .decimals = 2, .dec = u',', .thou = u'.'};
const Rule kZeros{.number = true, .fixedLength = 6, .rightAdjust = true, .leadingZeros = true};

Rule With(Rule r, void (*change)(Rule&)) {
  change(r);
  return r;
}

}  // namespace

TEST(DataFormatting, Rules) {
  struct Case {
    int line;
    Rule rule;
    std::u16string input, output;
    int result;
  } cases[] = {
      {__LINE__, kMoney, u"1234567", u"1,234,567.00", 0},
      {__LINE__, kMoney, u"1234.5", u"1,234.50", 0},
      {__LINE__, kMoney, u"1234.567", u"1,234.56", 0},  // cut, not rounded
      {__LINE__, kMoney, u"1,234.5", u"1,234.50", 0},
      {__LINE__, kMoney, u"1,234,567", u"1,234,567.00", 0},
      {__LINE__, kMoney, u"12,34", u"12,34", -4},
      {__LINE__, kMoney, u"1234,567.5", u"1,234,567.50", 0},  // a separator in its place is taken over
      {__LINE__, kMoney, u"12,34,567.5", u"12,34,567.5", -4},
      {__LINE__, kMoney, u",123.5", u",123.5", -4},
      {__LINE__, kMoney, u"12a4", u"12a4", -5},
      {__LINE__, kMoney, u"-1234.5", u"-1,234.50", 0},
      {__LINE__, kMoney, u"  999", u"999.00", 0},
      {__LINE__, kMoney, u"   ", u"", 0},
      {__LINE__, kMoney, u"", u"", 0},
      {__LINE__, kEuro, u"1234567,891", u"1.234.567,89", 0},
      {__LINE__, kZeros, u"42", u"000042", 0},
      {__LINE__, kZeros, u"-42", u"-000042", 0},
      {__LINE__, With(kZeros, [](Rule& r) { r.ignoreNegative = true; }), u"-42", u"000042", 0},
      {__LINE__, With(kZeros, [](Rule& r) { r.leadingZeros = false; }), u"42", u"    42", 0},
      {__LINE__, With(kZeros, [](Rule& r) { r.rightAdjust = false; }), u"42", u"42    ", 0},
      {__LINE__, With(kZeros, [](Rule& r) { r.thou = u','; }), u"42", u"00,042", 0},
      {__LINE__,
       With(kZeros,
            [](Rule& r) {
              r.thou = u',';
              r.fixedLength = 7;
            }),
       u"42", u"000,042", 0},
      {__LINE__,
       With(kZeros,
            [](Rule& r) {
              r.thou = u',';
              r.fixedLength = 8;
            }),
       u"42", u"0000,042", 0},
      {__LINE__, Rule{.fixedLength = 3}, u"ABCDE", u"ABC", -6},
      {__LINE__, Rule{.fixedLength = 3, .prefix = u"[", .suffix = u"]"}, u"ABCDE", u"[ABC]", -6},
      {__LINE__, Rule{.prefix = u"<", .suffix = u">"}, u"  x", u"<  x>", 0},  // text rules keep blanks
      {__LINE__, Rule{.number = true, .dec = u';'}, u"1;5", u"1;5", -2},
      {__LINE__, Rule{.number = true, .thou = u'\''}, u"1'000", u"1'000", -1},
      {__LINE__, Rule{.number = true, .dec = u'.', .thou = u'.'}, u"1.5", u"1.5", -3},
      {__LINE__, Rule{.number = true, .dec = u'.', .thou = u'\''}, u"1.5", u"1.5", -1},  // -1 before -3
      {__LINE__, Rule{.number = true}, u"-12", u"-12", 0},
      {__LINE__, Rule{.number = true, .decimals = 3, .dec = u'.'}, u"7", u"7.000", 0},
      // members out of their ranges are held to them
      {__LINE__, Rule{.number = true, .decimals = 999, .dec = u'.', .fixedLength = -5}, u"7",
       u"7." + std::u16string(30, u'0'), 0},
      {__LINE__, Rule{.fixedLength = 1000}, u"7", u"7" + std::u16string(98, u' '), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ADVANCED_FORMATTING_RULE rule = c.rule.Make();
    std::u16string out = u"stale";
    EXPECT_EQ(CDataFormatting::FormatData(rule, c.input, out), c.result);
    EXPECT_EQ(plat::Utf16ToUtf8(out), plat::Utf16ToUtf8(c.output));

    char16_t buffer[128];
    EXPECT_EQ(CDataFormatting::FormatData(rule, c.input.c_str(), buffer, 128), c.result);
    EXPECT_EQ(std::u16string(buffer), c.output);
  }
}

// A value that does not fit is cut to the buffer and reported as cut, never as formatted.
TEST(DataFormatting, OutputCutToItsSizeIsReported) {
  ADVANCED_FORMATTING_RULE rule = kMoney.Make();
  char16_t small[6];
  EXPECT_EQ(CDataFormatting::FormatData(rule, u"1234567", small, 6), CDataFormatting::kCut);
  EXPECT_EQ(std::u16string(small), u"1,234");
  char16_t fits[13];
  EXPECT_EQ(CDataFormatting::FormatData(rule, u"1234567", fits, 13), CDataFormatting::kFormatted);
  EXPECT_EQ(CDataFormatting::FormatData(rule, u"1234567", fits, 12), CDataFormatting::kCut);
  EXPECT_EQ(CDataFormatting::FormatData(rule, u"1", small, 0), 0) << "no buffer: nothing written, nothing cut";
  EXPECT_EQ(CDataFormatting::FormatData(rule, u"12a", small, 2), CDataFormatting::kNotADigit);
}

TEST(DataFormatting, SearchBackwards) {
  EXPECT_EQ(CDataFormatting::SearchBackwardsForSeparator(u'.', u"1.2.3"), 3);
  EXPECT_EQ(CDataFormatting::SearchBackwardsForSeparator(u',', u"1.2.3"), -1);
  EXPECT_EQ(CDataFormatting::SearchBackwardsForSeparator(u',', u""), -1);
}
