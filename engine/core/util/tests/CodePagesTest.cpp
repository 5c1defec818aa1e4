#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/util/CodePages.h"
#include "platform/text/Codepage.h"
#include "testsupport/TempFolder.h"

using namespace ovn;

namespace {

// The code pages of the font character sets, each with a text of its script.
struct Sample {
  unsigned codePage;
  const char* iconvName;  // the name the iconv program knows it by
  std::u16string text;
} const kSamples[] = {
    {1252, "CP1252", u"Gr\u00fc\u00dfe \u20ac"},
    {1251, "CP1251", u"\u041c\u043e\u0441\u043a\u0432\u0430"},
    {1250, "CP1250", u"\u0141\u00f3d\u017a \u010c"},
    {1253, "CP1253", u"\u0391\u03b8\u03ae\u03bd\u03b1"},
    {1254, "CP1254", u"\u0130stanbul \u011f"},
    {1257, "CP1257", u"\u0160iauliai \u0105"},
    {1255, "CP1255", u"\u05e9\u05dc\u05d5\u05dd"},
    {1256, "CP1256", u"\u0639\u0631\u0628\u064a"},
    {932, "CP932", u"\u65e5\u672c\u8a9e \uff71"},
    {949, "CP949", u"\ud55c\uad6d\uc5b4"},
    {936, "CP936", u"\u4e2d\u6587"},
    {950, "CP950", u"\u7e41\u9ad4"},
    {874, "CP874", u"\u0e20\u0e32\u0e29\u0e32"},
    {1361, "JOHAB", u"\ud55c\uae00"},
    {1258, "CP1258", u"Vi\u1ec7t"},
};

std::string IconvTool(const std::string& utf8, const char* to) {
  testsupport::TempFolder dir;
  auto in = dir.Write("in.txt", utf8);
  int status = -1;
  std::string out = testsupport::RunCommand(
      "iconv -f UTF-8 -t " + std::string(to) + " " + testsupport::ShellQuote(in.string()), &status);
  EXPECT_EQ(status, 0);
  return out;
}

}  // namespace

TEST(CodePages, EveryCharacterSetPageRoundTripsAndMatchesIconv) {
  for (const auto& s : kSamples) {
    SCOPED_TRACE(s.codePage);
    char bytes[64];
    int n = WideToCodePage(bytes, s.text.c_str(), sizeof bytes, s.codePage);
    ASSERT_GT(n, 1);
    EXPECT_EQ(bytes[n - 1], '\0');
    // The same bytes as the iconv program writes.
    EXPECT_EQ(std::string(bytes, n - 1), IconvTool(plat::Utf16ToUtf8(s.text), s.iconvName));
    char16_t back[64];
    EXPECT_EQ(CodePageToWide(back, bytes, 64, s.codePage), static_cast<int>(s.text.size() + 1));
    EXPECT_EQ(std::u16string(back), s.text);
  }
}

TEST(CodePages, SizesCountTheTerminator) {
  char16_t wide[4];
  EXPECT_EQ(Utf8ToWide(wide, "abc", 4), 4);
  EXPECT_EQ(std::u16string(wide), u"abc");
  EXPECT_EQ(Utf8ToWide(wide, "abcd", 4), 0);  // too small
  EXPECT_EQ(AnsiToWide(wide, "\x80", 4), 2);
  EXPECT_EQ(wide[0], u'\u20ac');

  char out[6];
  std::memset(out, 'x', sizeof out);
  EXPECT_EQ(WideToUtf8(out, u"\u00e9a", 6), 4);
  EXPECT_EQ(std::string(out, 6), std::string("\xC3\xA9"
                                             "a\0\0\0",
                                             6));  // cleared over its size
  EXPECT_EQ(WideToUtf8(out, u"\u20ac\u20ac", 6), 0);
  EXPECT_EQ(WideToAnsi(out, u"\u20ac\u4e00", 6), 3);
  EXPECT_STREQ(out, "\x80?");                         // the default character for what the page lacks
  EXPECT_EQ(WideToCodePage(out, u"a", 6, 12345), 0);  // unknown page
  EXPECT_EQ(CodePageToWide(wide, "a", 4, 12345), 0);
}
