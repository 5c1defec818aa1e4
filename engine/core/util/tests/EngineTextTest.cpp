#include <gtest/gtest.h>

#include <string>

#include "engine/core/util/EngineText.h"
#include "platform/text/Codepage.h"

using namespace ovn;

TEST(EngineText, Iso15434Messages) {
  struct Case {
    std::u16string data, want;
  } cases[] = {
      {u"LINE1\r\nLINE2", u"[)>~^05~]LINE1~]LINE2~^~D"},
      {u"A\r\r\nB\r", u"[)>~^05~]A~]B~^~D"},  // empty lines dropped
      {u"", u"[)>~^05~]~^~D"},
      {u"A\nB", u"[)>~^05~]A\nB~^~D"},  // only carriage returns end lines
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(plat::Utf16ToUtf8(c.data));
    plat::HGLOBAL h = MakeIso15434Message(c.data, u"05");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(plat::GlobalSize(h), (c.want.size() + 1) * 2);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(plat::GlobalLock(h))), c.want);
    plat::GlobalUnlock(h);
    plat::GlobalFree(h);
  }
  EXPECT_EQ(BuildIso15434Message(std::u16string(70000, u'x'), u"06").size(), 65535u);
}

TEST(EngineText, NumberTexts) {
  EXPECT_EQ(CheckOtherFieldFlag(u"F:NAME:0"), 0);
  EXPECT_EQ(CheckOtherFieldFlag(u"F:NAME:1"), 1);
  EXPECT_EQ(CheckOtherFieldFlag(u"F:NAME"), 1);
  EXPECT_EQ(CheckOtherFieldFlag(u"F:NAME:"), 1);

  std::u16string n = u"1,234.5";
  EXPECT_EQ(RemoveDecimalSeparator(n, 0), u',');
  EXPECT_EQ(n, u"1234.5");
  n = u"12'5";
  EXPECT_EQ(RemoveDecimalSeparator(n, u'\''), u'\'');
  EXPECT_EQ(n, u"125");
  EXPECT_EQ(RemoveDecimalSeparator(n, 0), 0);

  struct Case {
    std::u16string text, format;
    char16_t extraDecimal, extraGroup;
    std::u16string want;
  } cases[] = {
      {u"000", u"", 0, 0, u"0"},
      {u"007", u"", 0, 0, u"7"},
      {u"-007", u"", 0, 0, u"-007"},  // a sign stops it
      {u"", u"", 0, 0, u""},
      {u"0,000.5", u"#,##0.0", 0, 0, u"0.5"},
      {u"0.000,5", u"#.##0,0", 0, 0, u"0,5"},
      {u"0 012,50", u"#", 0, 0, u"12,50"},
      {u"000", u"#", 0, 0, u"0"},
      {u"00'012", u"#", 0, u'\'', u"12"},  // extra group separator, no decimal
      {u"00;5", u"#", u';', 0, u"0;5"},    // extra decimal separator
      {u"0,0,5", u"#", 0, 0, u"0,0,5"},    // the same separator twice: no group separator
  };
  for (auto c : cases) {
    SCOPED_TRACE(plat::Utf16ToUtf8(c.text + u" / " + c.format));
    StripLeadingZeros(c.text, c.format, c.extraDecimal, c.extraGroup);
    EXPECT_EQ(c.text, c.want);
  }
}

TEST(EngineText, BarcodeFamilies) {
  const std::string letters = "efsghijlmnopqxrtuvw|yzakA";
  const int want[] = {1, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 12, 13, 14, 15, 16, 17, 19, 121, 122, 0, 0, 0};
  for (std::size_t i = 0; i < letters.size(); ++i) EXPECT_EQ(GetBarcodeFamily(letters[i]), want[i]) << letters[i];
}

TEST(EngineText, RgbTexts) {
  struct Case {
    std::string text;
    std::int32_t colour;
  } cases[] = {
      {"rgb(1, 2,3)", 0x030201}, {"RGB(255,0,0)", 0x0000FF}, {"RGB(256,257,1)", 0x010100},  // modulo 256
      {"rgb(1 ,2,3)", -1},                                                                  // blank before a comma
      {"RGB (1,2,3)", -1},       {"RGBA(1,2,3)", -1},        {"RGB(1,2)", -1},
      {"RGB(1,2,3", -1},         {"RGB(,2,3)", -1},          {"1,2,3", -1},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseRgbText(c.text), c.colour);
  }
  std::string t = "rgb(1,2,3)";
  ParseRgbText(t);
  EXPECT_EQ(t, "RGB(1,2,3)");
}

TEST(EngineText, QuotedAndDelimitedTexts) {
  struct Case {
    std::u16string text;
    int quoted;
  } cases[] = {
      {u"  \"abc\" x", 1}, {u"\"ab\"\"c\"", 1}, {u"\"ab\"\"", 0}, {u"\"abc", 0}, {u"abc\"\"", 0}, {u"\"\"", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(plat::Utf16ToUtf8(c.text));
    EXPECT_EQ(IsQuotedText(c.text.c_str()), c.quoted);
  }
  EXPECT_EQ(GetTextUpToDelimiter("caf\xC3\xA9;rest", ";,"), u"caf\u00e9");
  EXPECT_EQ(GetTextUpToDelimiter("no delimiter", ";"), u"no delimiter");
  EXPECT_EQ(GetTextUpToDelimiter("abc", ""), u"abc");

  plat::HGLOBAL h = nullptr;
  EXPECT_EQ(WideToGlobalAnsi(&h, u"\u20acx"), 2);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(plat::GlobalSize(h), 6u);
  EXPECT_STREQ(static_cast<const char*>(plat::GlobalLock(h)), "\x80x");
  plat::GlobalUnlock(h);
  plat::GlobalFree(h);

  // A double-byte ANSI page needs more than n + 1 bytes; the text is not lost.
  plat::SetAnsiCodePage(932);
  EXPECT_EQ(WideToGlobalAnsi(&h, u"\u65e5\u672c"), 2);
  EXPECT_EQ(std::string(static_cast<const char*>(plat::GlobalLock(h))), plat::Utf16ToAnsi(u"\u65e5\u672c"));
  EXPECT_EQ(std::string(static_cast<const char*>(plat::GlobalLock(h))).size(), 4u);
  plat::GlobalUnlock(h);
  plat::GlobalUnlock(h);
  plat::GlobalFree(h);
  plat::SetAnsiCodePage(1252);
}
