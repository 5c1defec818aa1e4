#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PrinterDrivers/framework/DriverEscapes.h"

namespace {

struct Parsed {
  int result = 0, dates = 0, offsetFlag = 0;
  RollOverSettings rollOver;
  std::vector<DriverEscapeItem> items;
};

Parsed Parse(const char* text, int capacity = 20) {
  Parsed p;
  p.items.resize(capacity);
  p.result = ParseDriverEscapes(text, p.items.data(), capacity, &p.dates, &p.offsetFlag, &p.rollOver);
  return p;
}

// "kind:offset(argument)" or "'text'" per item.
std::string Describe(const Parsed& p, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    const auto& it = p.items[i];
    if (!out.empty()) out += " ";
    if (it.kind < 0) {
      out += "'" + std::string(it.text) + "'";
    } else {
      out += std::to_string(it.kind);
      if (it.offset) out += ":" + std::to_string(it.offset);
      if (it.argument[0]) out += "(" + std::string(it.argument) + ")";
    }
  }
  return out;
}

TEST(DriverEscapes, ParsesTextsAsTheTableSays) {
  struct {
    const char* text;
    int result, dates, offsetFlag;
    const char* items;
  } cases[] = {
      {"Lot <<dYYYY-MM-DD>> end", 7, 3, 0, "'Lot ' 7 '-' 1 '-' 2 ' end'"},
      {"<<dDD+7>>", 1, 1, 1, "2:7"},
      {"<<dDD-3>>", 1, 1, 1, "2:-3"},
      {"<<dmm+5>>", 2, 1, 0, "4 '+5'"},  // minutes take no offset
      {"<<dhh:mm DD>>", 5, 3, 0, "3 ':' 4 ' ' 2"},
      {"<<dnnn(x)>>", 1, 1, 0, "8(x)"},
      {"<<dyyyy>>", 0, 0, 0, "'yyyy'"},        // YYYY, YY and Y are case-sensitive
      {"<<djjj zzz>>", 0, 0, 0, "27 ' ' 29"},  // kinds 27-35 are no date placeholders
      {"<<d\"DD\"MM>>", 2, 1, 0, "'DD' 1"},    // quoted runs are copied as text
      {"a<<xb", 0, 0, 0, "'axb'"},             // "<<" before another character is dropped
      {"plain", 0, 0, 0, "'plain'"},
      {"<<dU(abc)+2>>", 1, 1, 1, "13:2(abc)"},
  };
  for (const auto& c : cases) {
    Parsed p = Parse(c.text);
    EXPECT_EQ(p.result, c.result) << c.text;
    EXPECT_EQ(p.dates, c.dates) << c.text;
    EXPECT_EQ(p.offsetFlag, c.offsetFlag) << c.text;
    int count = 0;
    while (count < 20 && (p.items[count].kind >= 0 || p.items[count].text[0])) ++count;
    EXPECT_EQ(Describe(p, count), c.items) << c.text;
  }
}

TEST(DriverEscapes, ItemPositions) {
  Parsed p = Parse("Lot <<dYYYY-MM-DD>> end");
  const int positions[] = {0, 7, 11, 12, 14, 15, 19};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(p.items[i].position, positions[i]) << i;
}

TEST(DriverEscapes, RollOverSettings) {
  struct {
    const char* text;
    int kind;
    bool flag;
    int day, hour, minute;
  } cases[] = {
      {"<<dRD10830>>", 0, true, 1, 8, 30},    {"<<dRW032359>>", 1, false, 3, 23, 59},
      {"<<dRW191200>>", 1, true, 1, 12, 0},                                           // weekday 9 is out of range
      {"<<dRM1150615>>", 2, true, 15, 6, 15}, {"<<dRM0450000>>", 2, false, 1, 0, 0},  // day 45 is out of range
  };
  for (const auto& c : cases) {
    Parsed p = Parse(c.text);
    EXPECT_EQ(p.result, 0) << c.text;
    EXPECT_EQ(p.items[0].kind, -1) << c.text;  // makes no item
    EXPECT_EQ(p.items[0].text[0], 0) << c.text;
    ASSERT_TRUE(p.rollOver.present) << c.text;
    EXPECT_EQ(p.rollOver.kind, c.kind) << c.text;
    EXPECT_EQ(p.rollOver.flag, c.flag) << c.text;
    EXPECT_EQ(p.rollOver.day, c.day) << c.text;
    EXPECT_EQ(p.rollOver.hour, c.hour) << c.text;
    EXPECT_EQ(p.rollOver.minute, c.minute) << c.text;
  }
}

TEST(DriverEscapes, StopsAtTheItemCountAndCutsLongParts) {
  Parsed p = Parse("Lot <<dYYYY-MM-DD>> end", 3);
  EXPECT_EQ(p.result, 3);
  EXPECT_EQ(p.dates, 1);
  const std::string longText(200, 'a');
  p = Parse(longText.c_str(), 5);
  EXPECT_EQ(std::string(p.items[0].text).size(), 91u);
  EXPECT_EQ(std::string(p.items[1].text).size(), 91u);
  EXPECT_EQ(std::string(p.items[2].text).size(), 18u);
  const std::string longArg = "<<dNNN(" + std::string(40, 'b') + ")DD>>";
  p = Parse(longArg.c_str());
  EXPECT_EQ(std::string(p.items[0].argument), std::string(29, 'b'));
  EXPECT_EQ(p.items[1].kind, 2);
  EXPECT_EQ(ParseDriverEscapes(nullptr, nullptr, 0, nullptr, nullptr), 0);
}

TEST(DriverEscapes, SinglePlaceholders) {
  struct {
    const char* at;
    int kind, used, offset;
    const char* argument;
  } cases[] = {
      {"YYYY+1", 7, 6, 1, ""}, {"nn!(q)", 15, 6, 0, "q"}, {"aa(z)-2x", 11, 7, -2, "z"}, {"mm+5", 4, 2, 0, ""},
      {"M", 20, 1, 0, ""},     {"D+", 18, 1, 0, ""},      {"x", -1, 0, 0, ""},          {"", -1, 0, 0, ""},
  };
  for (const auto& c : cases) {
    int used = -1, offset = -1;
    char argument[30] = "junk";
    EXPECT_EQ(ExpandDatePlaceholders(c.at, &used, argument, &offset), c.kind) << c.at;
    EXPECT_EQ(used, c.used) << c.at;
    EXPECT_EQ(offset, c.offset) << c.at;
    EXPECT_STREQ(argument, c.argument) << c.at;
  }
}

TEST(DriverEscapes, TokenReader) {
  char token[16];
  const char* rest = ReadDriverToken(token, sizeof token, "  SPEED=4 \"two words\" end");
  EXPECT_STREQ(token, "SPEED");
  EXPECT_STREQ(rest, "=4 \"two words\" end");
  rest = ReadDriverToken(token, sizeof token, rest + 1);
  EXPECT_STREQ(token, "4");
  rest = ReadDriverToken(token, sizeof token, rest);
  EXPECT_STREQ(token, "two words");
  rest = ReadDriverToken(token, 4, rest);
  EXPECT_STREQ(token, "end");
  EXPECT_STREQ(rest, "");
  ReadDriverToken(token, 3, "abcdef");
  EXPECT_STREQ(token, "ab");  // cut to the buffer
}

}  // namespace
