#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/text/Tokens.h"
#include "platform/text/Codepage.h"

using namespace ovn;

TEST(Tokens, UnescapeQuoted) {
  struct Case {
    std::string text;  // just after the opening quote
    std::string want;
    std::size_t stop;  // position returned
  } cases[] = {
      {"abc\" rest", "abc", 4},     {"a\\\"b\\\\c\"", "a\"b\\c", 8},
      {"\\n\\r\\t\"", "\n\r\t", 7}, {"\\x41\\x4a\"", "AJ", 9},
      {"\\x4z\"", "4z", 5},  // \x without two hex digits gives nothing
      {"\\xg\"", "g", 4},           {"\\q\"", "\\q", 3},
      {"no end", "no end", 6},      {"end\\", "end\\", 4},  // a backslash at the end stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string out = "stale";
    const char* stop = UnescapeQuotedA(out, c.text.c_str());
    EXPECT_EQ(out, c.want);
    EXPECT_EQ(static_cast<std::size_t>(stop - c.text.c_str()), c.stop);
    std::u16string w = plat::Utf8ToUtf16(c.text), wout;
    const char16_t* wstop = UnescapeQuotedW(wout, w.c_str());
    EXPECT_EQ(wout, plat::Utf8ToUtf16(c.want));
    EXPECT_EQ(static_cast<std::size_t>(wstop - w.c_str()), c.stop);
  }
  std::u16string wide;
  UnescapeQuotedW(wide, u"\\xe9\"");
  EXPECT_EQ(wide, u"\u00e9");
}

TEST(Tokens, QuoteEscapeRoundTrips) {
  EXPECT_EQ(QuoteEscapeA("a\tb\n\"c\\"), "\"a\\tb\\n\\\"c\\\\\"");
  EXPECT_EQ(QuoteEscapeA(std::string("\x01\x7F\x80\xFF", 4)), "\"\\x01\\x7f\x80\xFF\"");
  // Every byte value survives escaping and unescaping, at any length.
  std::string all;
  for (int i = 1; i < 256; ++i) all.push_back(char(i));
  for (std::size_t n : {std::size_t(0), std::size_t(1), all.size()}) {
    std::string text = all.substr(0, n);
    std::string quoted = QuoteEscapeA(text);
    ASSERT_LE(quoted.size(), 4 * n + 2);
    std::string back;
    const char* stop = UnescapeQuotedA(back, quoted.c_str() + 1);
    EXPECT_EQ(back, text);
    EXPECT_EQ(*stop, '\0');
  }
}

TEST(Tokens, GetTokenA) {
  struct Case {
    std::string text;
    char delimiter;
    std::string token;
    std::size_t stop;
  } cases[] = {
      {"  NAME=value", 0, "NAME", 6},        {"abc def", 0, "abc", 3}, {"a,b c", ',', "a", 1},
      {"\"x y\\\"z\" rest", 0, "x y\"z", 8}, {"", 0, "", 0},           {"   ", 0, "", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string token = "stale";
    const char* stop = GetTokenExA(token, c.text.c_str(), c.delimiter);
    EXPECT_EQ(token, c.token);
    EXPECT_EQ(static_cast<std::size_t>(stop - c.text.c_str()), c.stop);
  }
  std::string token;
  EXPECT_EQ(*GetTokenA(token, "PRINT=3"), '=');
  EXPECT_EQ(token, "PRINT");
}

TEST(Tokens, GetTokenW) {
  struct Case {
    std::u16string text;
    char16_t delimiter;
    std::u16string token;
    int stop;  // -1: null (end of text)
  } cases[] = {
      {u"\"a b\" , next", u',', u"a b", 7},  // blanks after the quote skipped, past the delimiter
      {u"\"a\"\"b", 0, u"a", 4},             // a quote right after the closing one is skipped
      {u"\"abc\"", u',', u"abc", -1},
      {u"\"abc\"  ", 0, u"abc", -1},
      {u"a b;c", u';', u"a b", 4},  // with a delimiter, blanks are part of the token
      {u"abc", u';', u"abc", -1},
      {u"key=val", 0, u"key", 3},
      {u"key", 0, u"key", -1},
      {u" key", 0, u"", 0},  // unquoted reading starts at the first character
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(plat::Utf16ToUtf8(c.text));
    std::u16string token = u"stale";
    const char16_t* stop = GetTokenExW(token, c.text.c_str(), c.delimiter);
    EXPECT_EQ(token, c.token);
    if (c.stop < 0)
      EXPECT_EQ(stop, nullptr);
    else
      EXPECT_EQ(stop, c.text.c_str() + c.stop);
  }
  std::u16string token = u"stale";
  EXPECT_EQ(GetTokenW(token, nullptr), nullptr);
  EXPECT_EQ(token, u"");
}

TEST(Tokens, WordsAndCopyUntil) {
  std::string word;
  const char* t = "  \"a\\nb\" tail";
  EXPECT_EQ(GetWordA(word, t), t + 8);
  EXPECT_EQ(word, "a\\nb");  // no escape decoding
  const char* u = "one two";
  EXPECT_EQ(GetWordA(word, u), u + 3);
  EXPECT_EQ(word, "one");
  const char* open = "\"unclosed";
  EXPECT_EQ(GetWordA(word, open), open + 9);
  EXPECT_EQ(word, "unclosed");

  std::u16string out;
  const char16_t* s = u"abc;def";
  EXPECT_EQ(CopyUntilCharW(out, s, u';'), s + 3);
  EXPECT_EQ(out, u"abc");
  const char16_t* q = u" \"a;\\tb\";x";
  EXPECT_EQ(CopyUntilCharW(out, q, u';'), q + 8);
  EXPECT_EQ(out, u"a;\tb");
  EXPECT_EQ(CopyUntilCharW(out, nullptr, u';'), nullptr);
}

TEST(Tokens, LongInputsNeedNoBufferSize) {
  // Readers that once wrote into fixed buffers take texts of any length (checked by ASan).
  std::string big(100000, 'x');
  std::string token;
  GetTokenA(token, big.c_str());
  EXPECT_EQ(token.size(), big.size());
  std::string quoted = "\"" + big + "\"";
  GetTokenA(token, quoted.c_str());
  EXPECT_EQ(token.size(), big.size());
  std::u16string wide(100000, u'y'), wtoken;
  EXPECT_EQ(GetTokenW(wtoken, wide.c_str()), nullptr);
  EXPECT_EQ(wtoken.size(), wide.size());
}
