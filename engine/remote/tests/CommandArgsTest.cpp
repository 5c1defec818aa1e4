// Reading command arguments: words with quotes and escapes, bounded numbers, the rest.
#include <gtest/gtest.h>

#include "engine/remote/CommandArgs.h"

namespace {

using Got = CommandArgs::Got;

TEST(CommandArgs, Words) {
  struct Case {
    const char* text;
    std::size_t limit;
    Got got;
    const char* word;
    const char* after;
  } cases[] = {
      {"  NAME rest", 99, Got::kValue, "NAME", " rest"},
      {"\"MY NAME\" rest", 99, Got::kValue, "MY NAME", " rest"},
      {"\"a\\\"b\\\\c\\n\\x41\\x4\" x", 99, Got::kValue, "a\"b\\c\nA4", " x"},
      {"key=value", 99, Got::kValue, "key", "=value"},
      {"   ", 99, Got::kMissing, "", "   "},
      {"ABCDE", 4, Got::kTooLong, "ABCDE", ""},
      {"\"unclosed", 99, Got::kValue, "unclosed", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CommandArgs args(c.text);
    std::string word;
    EXPECT_EQ(args.Word(word, c.limit), c.got);
    EXPECT_EQ(word, c.word);
    EXPECT_STREQ(args.Position(), c.after);
  }
}

TEST(CommandArgs, NumbersAreRangeCheckedNeverCut) {
  struct Case {
    const char* text;
    std::int64_t low, high;
    Got got;
    std::int64_t value;
  } cases[] = {
      {" 800", 1, 65535, Got::kValue, 800},
      {"-12", -32768, 32767, Got::kValue, -12},
      {"65536", 1, 65535, Got::kOutOfRange, 65536},
      {"0", 1, 65535, Got::kOutOfRange, 0},
      {"99999999999999999999999", 0, 10, Got::kOutOfRange, 0},
      {"12x", 0, 100, Got::kNotNumber, 0},
      {"x", 0, 100, Got::kNotNumber, 0},
      {"-", 0, 100, Got::kNotNumber, 0},
      {"", 0, 100, Got::kMissing, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CommandArgs args(c.text);
    std::int64_t v = -1;
    EXPECT_EQ(args.Number(v, c.low, c.high), c.got);
    if (c.got == Got::kValue || c.value) {
      EXPECT_EQ(v, c.value);
    }
  }
}

TEST(CommandArgs, CommandWordAndRest) {
  CommandWord w = SplitCommandWord("POKE   NAME Hello  world");
  EXPECT_EQ(w.word, "POKE");
  CommandArgs args(w.arguments);
  std::string field, rest;
  EXPECT_EQ(args.Word(field, 99), Got::kValue);
  EXPECT_EQ(args.Rest(rest, 500), Got::kValue);
  EXPECT_EQ(rest, "Hello  world");
  EXPECT_EQ(args.Rest(rest, 500), Got::kMissing);
  EXPECT_EQ(SplitCommandWord("QUIT").word, "QUIT");
  EXPECT_STREQ(SplitCommandWord("QUIT").arguments, "");
}

}  // namespace
