#include <gtest/gtest.h>

#include "platform/text/Codepage.h"

using namespace plat;

TEST(Codepage, Utf8AndUtf16) {
  std::u16string w = u"A\u00e9\u20ac\U0001F600";
  EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(w)), w);
  EXPECT_EQ(Utf16ToUtf8(w), "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  // invalid input: a stray continuation byte, an overlong form, a lone surrogate
  EXPECT_EQ(Utf8ToUtf16("a\x80"
                        "b"),
            u"a\uFFFDb");
  EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
  EXPECT_TRUE(IsValidUtf8("plain \xC3\xA9"));
  EXPECT_FALSE(IsValidUtf8("bad \xE9"));
}

TEST(Codepage, AnsiIsWindows1252ByDefault) {
  EXPECT_EQ(AnsiCodePage(), 1252u);
  EXPECT_EQ(AnsiToUtf16("\x80\xE9\x9F"), u"\u20ac\u00e9\u0178");
  EXPECT_EQ(Utf16ToAnsi(u"\u20ac\u00e9\u4e00"), "\x80\xE9?");
  // the five undefined bytes keep their value both ways, as on Windows
  EXPECT_EQ(AnsiToUtf16("\x81\x8D"), u"\u0081\u008d");
  EXPECT_EQ(Utf16ToAnsi(u"\u0081\u008d"), "\x81\x8D");
}

TEST(Codepage, EveryNamedPageRoundTrips) {
  struct Case {
    unsigned cp;
    std::u16string sample;
  } cases[] = {
      {437, u"caf\u00e9"},           {850, u"\u00c5ngstr\u00f6m"}, {866, u"\u041f\u0440\u0438"},
      {874, u"\u0e01\u0e02"},        {932, u"\u65e5\u672c\u8a9e"}, {936, u"\u4e2d\u6587"},
      {949, u"\ud55c\uad6d"},        {950, u"\u7e41\u9ad4"},       {1250, u"\u0141\u00f3d\u017a"},
      {1251, u"\u041c\u043e\u0441"}, {1252, u"\u20acuro"},         {1253, u"\u0391\u03b8"},
      {1254, u"\u0130stanbul"},      {1255, u"\u05e9\u05dc"},      {1256, u"\u0639\u0631"},
      {1257, u"\u0160iauliai"},      {1258, u"Vi\u00ea"},          {65001, u"\u00e9\u4e00"},
      {737, u"\u0391\u03b8"},        {858, u"12 \u20ac"},          {862, u"\u05e9\u05dc"},
      {855, u"\u041c\u043e"},        {857, u"\u0130zmir"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cp);
    ASSERT_NE(CodePageIconvName(c.cp), nullptr);
    std::string bytes = FromUtf16(c.sample, c.cp);
    EXPECT_EQ(bytes.find('?'), std::string::npos);
    EXPECT_EQ(ToUtf16(bytes, c.cp), c.sample);
  }
}

TEST(Codepage, SettingNamesAPage) {
  EXPECT_EQ(ParseCodePage("1250"), 1250u);
  EXPECT_EQ(ParseCodePage("windows-1251"), 1251u);
  EXPECT_EQ(ParseCodePage("CP932"), 932u);
  EXPECT_EQ(ParseCodePage("klingon"), 0u);
  SetAnsiCodePage(1251);
  EXPECT_EQ(AnsiToUtf16("\xCC"), u"\u041c");
  SetAnsiCodePage(1252);
}
