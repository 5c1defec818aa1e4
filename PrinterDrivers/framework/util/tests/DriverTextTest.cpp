// The text members against their stated contracts, a table per member.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PrinterDrivers/framework/util/DriverConvert.h"
#include "PrinterDrivers/framework/util/DriverText.h"

namespace {

using namespace drvutil;

TEST(DriverText, UnescapeQuotedTextResolvesEveryEscape) {
  const char* text = R"(a\"b\\c\n\x41\xZZ" rest)";
  std::string out;
  int length = -1;
  const char* next = UnescapeQuotedText(&length, out, text);
  EXPECT_EQ(out, "a\"b\\c\nAZZ");
  EXPECT_EQ(length, 9);
  EXPECT_STREQ(next, " rest");
  // an unclosed text ends at its end; another escaped character keeps its backslash
  next = UnescapeQuotedText(&length, out, R"(x\qy\r\t)");
  EXPECT_EQ(out, "x\\qy\r\t");
  EXPECT_EQ(*next, '\0');
}

TEST(DriverText, WordAndFieldReaders) {
  struct {
    const char* text;
    char delimiter;
    const char* word;
    const char* afterWord;  // null: at the end
    const char* field;
    const char* afterField;  // null: the reader gives none
  } cases[] = {
      {"  abc def", ',', "abc", " def", "abc def", nullptr},  // a field given a delimiter runs to it
      {"abc=1", 0, "abc", "=1", "abc", "=1"},
      {"abc,def", ',', "abc", ",def", "abc", "def"},
      {"ab cd,ef", ',', "ab", " cd,ef", "ab cd", "ef"},
      {R"( "a \"q\" b",next)", ',', "a \"q\" b", ",next", "a \"q\" b", "next"},
      {R"("tail")", ',', "tail", "", "tail", nullptr},
      {"", ',', "", "", "", nullptr},
  };
  for (const auto& c : cases) {
    std::string word, field;
    const char* w = ReadWordA(word, c.text, c.delimiter);
    EXPECT_EQ(word, c.word) << c.text;
    EXPECT_STREQ(w, c.afterWord) << c.text;
    const char* f = ReadFieldA(field, c.text, c.delimiter);
    EXPECT_EQ(field, c.field) << c.text;
    if (c.afterField)
      EXPECT_STREQ(f, c.afterField) << c.text;
    else
      EXPECT_EQ(f, nullptr) << c.text;
  }
  // without a delimiter a field stops at a blank or "="
  std::string field;
  EXPECT_STREQ(ReadFieldA(field, "key value", 0), " value");
  EXPECT_EQ(field, "key");
  EXPECT_EQ(ReadFieldA(field, nullptr, ','), nullptr);
}

TEST(DriverText, QuotedTokenOfTheLabelDrivers) {
  struct {
    const char* text;
    char stop;
    const char* token;
    const char* after;
  } cases[] = {
      {R"(  "a\"b\\c\n\r\t\x41" x)", ';', "a\"b\\c\n\r\tA", " x"},
      {"name=value", ';', "name", "=value"},
      {"one two", ';', "one", " two"},
      {"one;two", ';', "one", ";two"},
  };
  for (const auto& c : cases) {
    std::string token;
    EXPECT_STREQ(ReadQuotedTokenA(token, c.text, c.stop), c.after) << c.text;
    EXPECT_EQ(token, c.token) << c.text;
  }
}

TEST(DriverText, ValuesAndSplits) {
  std::string out;
  EXPECT_STREQ(ReadValueA(out, "  a b,c", ','), ",c");
  EXPECT_EQ(out, "a b");
  EXPECT_STREQ(ReadValueA(out, ",c", ','), ",c");
  EXPECT_EQ(out, "");
  EXPECT_STREQ(ReadQuotedOrUntilA(out, "  a b,c", ','), ",c");
  EXPECT_EQ(out, "  a b");  // blanks kept when not quoted
  EXPECT_STREQ(CopyUntilCharA(out, "ab:cd", ':'), "cd");
  EXPECT_EQ(CopyUntilCharA(out, "abcd", ':'), nullptr);
  EXPECT_EQ(out, "abcd");

  std::string before, after;
  EXPECT_EQ(SplitAtCharA(before, after, "k=v=w", '='), 1);
  EXPECT_EQ(before, "k");
  EXPECT_EQ(after, "v=w");
  EXPECT_EQ(SplitAtCharA(before, after, "kv", '='), 0);
  EXPECT_EQ(before, "");
  EXPECT_EQ(after, "kv");

  std::vector<std::string> pieces{"old"};
  SplitStringA(pieces, "a,,b,", ',');
  EXPECT_EQ(pieces, (std::vector<std::string>{"a", "", "b", ""}));
  SplitStringA(pieces, "", ',');
  EXPECT_TRUE(pieces.empty());

  std::string joined;
  EXPECT_EQ(JoinStringsA(joined, 100, {"a", "", "b"}, ';'), 4);
  EXPECT_EQ(joined, "a;;b");
  EXPECT_EQ(JoinStringsA(joined, 5, {"ab", "cd", "ef"}, ';'), -1);
  EXPECT_EQ(joined, "ab");  // "ab;cd" would reach the maximum
}

TEST(DriverText, Numbers) {
  struct {
    const char* text;
    int value, count;
  } signedCases[] = {
      {"   ", 0, 0}, {"", 0, 0}, {" - 42 x", -42, 2}, {"17", 17, 2}, {"12a", 12, 0},
  };
  for (const auto& c : signedCases) {
    int count = -1;
    EXPECT_EQ(ParseSignedA(c.text, &count), c.value) << c.text;
    EXPECT_EQ(count, c.count) << c.text;
  }
  int count = -1;
  EXPECT_EQ(ParseTwoDigitsA(" 123", &count), 12);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(ParseFourDigitsA("2026 12", &count), 2026);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(ParseTwoDigitsA("1x", &count), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(DigitValueA('7'), 7);
  EXPECT_EQ(DigitValueA('a'), -1);
  EXPECT_EQ(HexDigitValueA('f'), 15);
  EXPECT_EQ(HexDigitValueA('G'), -1);
  EXPECT_EQ(IsHexTextA(""), 1);
  EXPECT_EQ(IsHexTextA("0aF9"), 1);
  EXPECT_EQ(IsHexTextA("0g"), 0);
  EXPECT_EQ(IntToTextA(-305), "-305");
  std::string text = "n=";
  AppendDecimalA(text, 4294967295u);
  EXPECT_EQ(text, "n=4294967295");

  int made = -1;
  plat::HGLOBAL block = HexTextToBlock(&made, "0aFF\r\nzz10");
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(made, 4);
  EXPECT_EQ(plat::GlobalSize(block), 11u);
  const auto* bytes = static_cast<const unsigned char*>(plat::GlobalLock(block));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), 4), std::string("\x0a\xff\x00\x10", 4));
  EXPECT_EQ(FreeGlobalHandle(block, &block), 0);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(FreeGlobalHandle(nullptr, &block), -1);
}

TEST(DriverText, SearchAndEdit) {
  EXPECT_EQ(HasPrefixA("IP:host", "IP:"), 3);
  EXPECT_EQ(HasPrefixA("ip:host", "IP:"), 0);  // case counts
  EXPECT_EQ(StartsWithA("abc", "abcd"), 0);
  const char* text = "/a/b/";
  EXPECT_EQ(FindLastCharA(text, '/'), text + 4);
  EXPECT_EQ(FindLastCharA("/abc", '/'), nullptr);  // only in the first place: not found
  EXPECT_EQ(FindCharA("abc", 'x'), nullptr);
  EXPECT_EQ(ContainsTextA("Label", "bel"), 1);
  EXPECT_EQ(ContainsTextA("Label", "BEL"), 0);
  int position = -1;
  EXPECT_EQ(FindTextPosA("Label", "BEL", &position, 0), 1);
  EXPECT_EQ(position, 2);
  EXPECT_EQ(FindTextPosA("Label", "BEL", &position, 1), 0);

  char target[8] = "xxxxxxx";
  EXPECT_EQ(CopyMaxA(target, "ab", 5), 2);
  EXPECT_STREQ(target, "ab");
  EXPECT_EQ(CopyMaxA(target, "abcdef", 3), 3);
  EXPECT_EQ(std::string(target, 3), "abc");

  std::string s = "a-b_c-";
  RemoveCharsA(s, "-_");
  EXPECT_EQ(s, "abc");
  s = "42";
  PadLeftZerosA(s, 5);
  EXPECT_EQ(s, "00042");
  PadLeftZerosA(s, 3);
  EXPECT_EQ(s, "00042");
  s = "ab";
  PadRightBlanksA(s, 4);
  EXPECT_EQ(s, "ab  ");
  PadRightBlanksA(s, 1);
  EXPECT_EQ(s, "ab  ");
  PadRightBlanksCutA(s, 1);
  EXPECT_EQ(s, "a");
  s = "ab  ";
  EXPECT_EQ(TrimRightBlanksA(s), 1);
  s = "   ";
  EXPECT_EQ(TrimRightBlanksA(s), -1);
  EXPECT_EQ(ExtensionDotPosA("a.b..c"), 1);
  EXPECT_EQ(ExtensionDotPosA("a..b"), -1);
  EXPECT_EQ(ExtensionDotPosA("ship.v2.lbl"), 7);
}

TEST(DriverText, WideForms) {
  EXPECT_EQ(EqualsNoCaseW(u"Label", u"LABEL"), 0);
  EXPECT_EQ(EqualsNoCaseW(u"Label", u"Labels"), 1);
  EXPECT_EQ(TrimW(u" \tab \n"), u"ab");
  EXPECT_EQ(TrimLeadingBlanksW(u"  ab "), u"ab ");
  std::u16string text = u"aXbX";
  ReplaceAllW(text, u"X", u"XX");
  EXPECT_EQ(text, u"aXXbXX");  // the search goes on behind each replacement
  ReplaceAllW(text, u"", u">");
  EXPECT_EQ(text, u">aXXbXX");
  EXPECT_EQ(Utf8TextToWide("\xc3\xa4"), u"\u00e4");
  std::u16string wide;
  EXPECT_EQ(AnsiToWideUnsized(wide, "\xe4x"), 2);  // Windows-1252
  EXPECT_EQ(wide, u"\u00e4x");
  std::string ansi;
  EXPECT_EQ(WideToAnsiUnsized(ansi, u"\u00e4x"), 3);
  EXPECT_EQ(ansi, "\xe4x");

  void* address = nullptr;
  plat::HGLOBAL block = ReallocGlobal(nullptr, 4, &address);
  ASSERT_NE(block, nullptr);
  static_cast<char*>(address)[0] = 'k';
  block = ReallocGlobal(block, 4096, &address);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(static_cast<char*>(address)[0], 'k');
  EXPECT_EQ(static_cast<char*>(address)[4095], 0);
  EXPECT_EQ(FreeGlobalHandle(block, &block), 0);
}

}  // namespace
