#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/util/AnsiText.h"
#include "platform/text/WideStrings.h"
#include "engine/core/util/WideText.h"
#include "platform/text/Codepage.h"

using namespace ovn;
using Strings = std::vector<std::u16string>;

TEST(WideStrings, SplitKeepsEmptyEntries) {
  struct Case {
    std::u16string text;
    Strings want;
  } cases[] = {
      {u"", {}}, {u"a", {u"a"}}, {u"a;b", {u"a", u"b"}}, {u"a;", {u"a", u""}}, {u";;", {u"", u"", u""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(plat::Utf16ToUtf8(c.text));
    Strings out{u"stale"};
    SplitString(out, c.text, u';');
    EXPECT_EQ(out, c.want);
    SplitText(out, c.text.c_str(), u';');
    EXPECT_EQ(out, c.want);
  }
}

TEST(WideStrings, JoinStopsWhenTheNextStringDoesNotFit) {
  char16_t buf[8];
  EXPECT_EQ(JoinStrings(buf, 8, {u"ab", u"cd"}, u','), 5);
  EXPECT_EQ(std::u16string(buf), u"ab,cd");
  EXPECT_EQ(JoinStrings(buf, 8, {}, u','), 0);
  EXPECT_EQ(std::u16string(buf), u"");
  // "abcd" fits (5 with terminator), ",efg" would need 9
  EXPECT_EQ(JoinStrings(buf, 8, {u"abcd", u"efg"}, u','), -1);
  EXPECT_EQ(std::u16string(buf), u"abcd");
  // exactly full
  EXPECT_EQ(JoinStrings(buf, 8, {u"abc", u"def"}, u','), 7);
  EXPECT_EQ(JoinStrings(buf, 0, {u"a"}, u','), -1);
}

TEST(WideStrings, CaseTrimAndReplace) {
  EXPECT_EQ(CompareNoCase(u"Label", u"lABEL"), 0);
  EXPECT_EQ(CompareNoCase(u"Label", u"Labels"), 1);
  EXPECT_EQ(CompareNoCase(u"\u00c9", u"\u00e9"), 1);  // C locale: only A to Z
  EXPECT_EQ(ToUpper(u"ab\u00e9z"), u"AB\u00e9Z");
  EXPECT_EQ(ToLower(u"AB\u00c9Z"), u"ab\u00c9z");
  EXPECT_EQ(Trim(u" \t\r\n\v\fa b\t "), u"a b");
  EXPECT_EQ(Trim(u"\u00a0a"), u"\u00a0a");
  EXPECT_EQ(TrimLeadingBlanks(u"  \ta "), u"\ta ");

  struct Case {
    std::u16string text, search, repl, want;
  } cases[] = {
      {u"aXbXc", u"X", u"YY", u"aYYbYYc"},
      {u"aa", u"a", u"aa", u"aaaa"},  // replacement not searched again
      {u"abc", u"", u"z", u"abc"},
      {u"xxx", u"xx", u"y", u"yx"},
  };
  for (auto c : cases) {
    SCOPED_TRACE(plat::Utf16ToUtf8(c.text));
    ReplaceAll(c.text, c.search, c.repl);
    EXPECT_EQ(c.text, c.want);
  }
  EXPECT_EQ(Utf8StringToWide("caf\xC3\xA9"), u"caf\u00e9");
}

TEST(WideText, CopyAndSearch) {
  char16_t buf[4] = {u'x', u'x', u'x', u'x'};
  EXPECT_EQ(CopyStringW(buf, u"abcdef", 4), 3);
  EXPECT_EQ(std::u16string(buf), u"abc");
  EXPECT_EQ(CopyStringW(buf, u"ab", 4), 2);
  EXPECT_EQ(std::u16string(buf), u"ab");
  EXPECT_EQ(CopyStringW(buf, u"ab", 0), 0);

  const char16_t* t = u"a.b.c";
  EXPECT_EQ(FindCharW(t, u'.'), t + 1);
  EXPECT_EQ(FindCharW(t, u'z'), nullptr);
  EXPECT_EQ(FindLastCharW(t, u'.'), t + 3);
  EXPECT_EQ(FindLastCharW(u"xab", u'x'), nullptr);  // the first character is not examined
  EXPECT_EQ(FindLastCharW(u"", u'x'), nullptr);
  EXPECT_EQ(FindSubStringPtrW(t, u"b.c"), t + 2);
  EXPECT_EQ(FindSubStringPtrW(t, u""), t);
  EXPECT_EQ(FindSubStringPtrW(u"", u""), nullptr);
  EXPECT_EQ(FindSubStringPtrW(t, u"c.d"), nullptr);
  EXPECT_EQ(StartsWithW(u"PRINT 3", u"PRINT"), 5);
  EXPECT_EQ(StartsWithW(u"PRINT 3", u""), 0);
  EXPECT_EQ(StartsWithW(u"PR", u"PRINT"), 0);
  const char16_t* b = u"  \tx";
  EXPECT_EQ(SkipBlanksW(b), b + 2);
}

TEST(WideText, TrimRightResults) {
  struct Case {
    std::u16string text, want;
    int result;
  } cases[] = {
      {u"ab  ", u"ab", 1},
      {u"   ", u"", -1},
      {u"", u"", 0},
      {u"a", u"a", 0},
  };
  for (auto c : cases) {
    SCOPED_TRACE(plat::Utf16ToUtf8(c.text));
    c.text.push_back(0);
    EXPECT_EQ(TrimRightW(c.text.data()), c.result);
    EXPECT_EQ(std::u16string(c.text.c_str()), c.want);
  }
  char16_t fill[4] = {0, 0, 0, u'z'};
  FillChars(fill, u'*', 3);
  EXPECT_EQ(std::u16string(fill, 4), u"***z");
}

TEST(AnsiText, SizedCopiesAlwaysTerminate) {
  char buf[6];
  std::memset(buf, 'x', sizeof buf);
  const char* src = "abcdefgh";
  EXPECT_EQ(StrCopyNA(buf, src, 6), src + 5);  // first byte not copied
  EXPECT_STREQ(buf, "abcde");
  const char* shortSrc = "ab";
  EXPECT_EQ(StrCopyNA(buf, shortSrc, 6), shortSrc + 2);  // its terminator
  EXPECT_STREQ(buf, "ab");
  EXPECT_EQ(StrCopyNA(buf, src, 0), nullptr);

  char cat[8] = "abc";
  StrCatA(cat, "defghij", sizeof cat);
  EXPECT_STREQ(cat, "abcdefg");
  StrCpyA(cat, "0123456789", sizeof cat);
  EXPECT_STREQ(cat, "0123456");
  EXPECT_EQ(StrLenA(cat), 7);
  EXPECT_EQ(StrLenA(nullptr), 0);

  EXPECT_EQ(StrCmpA("abc", "abc"), 0);
  EXPECT_EQ(StrCmpA("abd", "abc"), 1);
  EXPECT_LT(StrCmpA("a\xE9", "ab"), 0);  // bytes compare as signed chars
}

TEST(AnsiText, SearchAndCase) {
  int pos = -1;
  EXPECT_EQ(FindSubStringA("Print Label", "LABEL", &pos, 0), 1);
  EXPECT_EQ(pos, 6);
  EXPECT_EQ(FindSubStringA("Print Label", "LABEL", &pos, 1), 0);
  EXPECT_EQ(FindSubStringA("Print Label", "Label", &pos, 1), 1);
  EXPECT_EQ(CharToUpperA('q'), 'Q');
  EXPECT_EQ(CharToUpperA('1'), '1');
  // Upper-casing follows the ANSI code page
  EXPECT_EQ(CharToUpperA('\xE9'), '\xC9');
  plat::SetAnsiCodePage(1251);
  EXPECT_EQ(CharToUpperA('\xE0'), '\xC0');  // Cyrillic a
  plat::SetAnsiCodePage(1252);
  EXPECT_EQ(FindSubStringA("caf\xC9", "\xE9", &pos, 0), 1);
  EXPECT_EQ(pos, 3);

  EXPECT_TRUE(IsAlnumA('z'));
  EXPECT_TRUE(IsAlnumA(0x100 + '7'));  // the low 8 bits count
  EXPECT_FALSE(IsAlnumA('\xE9'));
  EXPECT_TRUE(IsDigitA('0'));
  EXPECT_FALSE(IsDigitA('a'));
  EXPECT_EQ(*SkipBlanksA("  x"), 'x');
}
