// The engine's Code 128 answers (request 4, as the engine's barcode module makes them) read
// into tokens and written back to the same bytes; a notation rendered from tokens alone.
#include <gtest/gtest.h>

#include <cstring>

#include "PrinterDrivers/framework/DriverFrame.h"
#include "PrinterDrivers/shared/Code128Tokens.h"
#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"

namespace {

// The engine's side of request 4, as the driver host answers it.
int Engine(int code, PrnWord parameter) {
  if (code != SRV_Code128) return 0;
  auto* p = FromPrnWord<char>(parameter);
  unsigned char symbols[OVBAR_CODE128_BUFFER] = {};
  OVBar_EncodeShortestCode128FromAscii(symbols, std::string(p + 1).c_str(), p[0]);
  std::size_t n = 0;
  while (n < sizeof symbols && symbols[n] != 255) ++n;
  std::memcpy(p, symbols, std::min(n + 1, sizeof symbols));
  return 0;
}

using Op = Code128Op;

struct Case {
  const char* name;
  std::string text;
  bool gs1;
  std::vector<Code128Token> tokens;  // empty: checked by the round trip alone
};

TEST(Code128Tokens, TheEnginesAnswersDecodeAndEncodeBackToTheSameBytes) {
  const Case cases[] = {
      {"letters", "AbC", false, {{Op::Start, 'B'}, {Op::Data, 'A'}, {Op::Data, 'b'}, {Op::Data, 'C'}, {Op::Stop}}},
      {"digits", "123456", false, {{Op::Start, 'C'}, {Op::Pair, 12}, {Op::Pair, 34}, {Op::Pair, 56}, {Op::Stop}}},
      {"controls", "\x01\x02" "AB", false, {{Op::Start, 'A'}, {Op::Data, 1}, {Op::Data, 2}, {Op::Code, 'B'}, {Op::Data, 'A'}, {Op::Data, 'B'}, {Op::Stop}}},
      {"gs1", "0101234567890128", true, {}},
      {"fnc1 inside", std::string("10ABC") + char(170) + "2112", true, {}},
      {"mixed", "AB1234567890cd", false, {}},
      {"shift", "a\x01" "b", false, {}},
      {"extended", "\xE9t\xE9", false, {}},
      {"odd digits", "12345", false, {}},
  };
  PRNIO_SESSION s{};
  s.pServer = &Engine;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // the raw answer, and its tokens
    std::vector<std::uint8_t> buffer(320, 0);
    buffer[0] = c.gs1 ? 1 : 0;
    std::memcpy(buffer.data() + 1, c.text.data(), c.text.size());
    Engine(SRV_Code128, ToPrnWord(buffer.data()));
    const auto tokens = AskCode128Tokens(&s, c.text, c.gs1);
    ASSERT_TRUE(tokens);
    ASSERT_FALSE(tokens->empty());
    EXPECT_EQ(tokens->back().op, Op::Stop);
    if (!c.tokens.empty()) {
      EXPECT_EQ(*tokens, c.tokens);
    }
    const std::string again = EncodeCode128Answer(*tokens);
    EXPECT_EQ(again, std::string(reinterpret_cast<const char*>(buffer.data()), again.size()));
  }
}

TEST(Code128Tokens, AnAnswerWithAByteOfNoSymbolOrWithoutItsEndIsRefused) {
  const std::uint8_t stray[] = {241, 'A', 250, 243, 255};
  EXPECT_FALSE(DecodeCode128Answer(stray, sizeof stray));
  const std::uint8_t open[] = {241, 'A', 'B'};
  EXPECT_FALSE(DecodeCode128Answer(open, sizeof open));
  PRNIO_SESSION none{};
  EXPECT_FALSE(AskCode128Tokens(&none, "A", false));
  PRNIO_SESSION s{};
  s.pServer = &Engine;
  EXPECT_FALSE(AskCode128Tokens(&s, std::string(301, '1'), false));
}

TEST(Code128Tokens, ANotationIsRenderedFromTokens) {
  // a made-up notation: ">A" ">B" ">C" starts, "!A" set changes, "~1" FNC1, data "^" escaped
  Code128Notation n{{">A", ">B", ">C"}, {"!A", "!B", "!C"}, "!S", {"~1", "~2", "~3", "~4"}};
  n.escape = [](std::uint8_t c) { return c == '^' ? std::string("^^") : std::string(1, char(c)); };
  const std::vector<Code128Token> tokens = {{Op::Start, 'C'}, {Op::Fnc1},      {Op::Pair, 1},   {Op::Pair, 23},
                                            {Op::Code, 'B'},  {Op::Data, 'x'}, {Op::Data, '^'}, {Op::Shift},
                                            {Op::Data, 9},    {Op::Fnc4},      {Op::Data, 'e'}, {Op::Stop}};
  EXPECT_EQ(RenderCode128(tokens, n), ">C~10123!Bx^^!S\t~4e");
  n.pairAsByte = true;
  EXPECT_EQ(RenderCode128({{Op::Start, 'C'}, {Op::Pair, 65}}, n), ">CA");
}

// Symbol values by the set in force, and the modulus-103 check over them (worked by hand:
// start + the sum of each value times its position).
TEST(Code128Tokens, ValuesAndCheckOfTheTokens) {
  struct Case {
    std::vector<Code128Token> tokens;
    std::vector<int> values;
    char setAfter;
    int check;
  } const cases[] = {
      // the textbook "AB" in set B: 104 + 33 + 2 x 34 = 205, 205 mod 103 = 102
      {{{Op::Start, 'B'}, {Op::Data, 'A'}, {Op::Data, 'B'}, {Op::Stop}}, {104, 33, 34, -1}, 'B', 102},
      // 103 + 64 + 2 x 95 + 3 x 101 + 4 x 33 = 792 = 7 x 103 + 71
      {{{Op::Start, 'A'}, {Op::Data, 0}, {Op::Data, 31}, {Op::Fnc4}, {Op::Data, 'A'}}, {103, 64, 95, 101, 33}, 'A', 71},
      // 105 + 102 + 24 + 300 + 400 + 325 + 588 + 539 + 776 + 864 = 4023 = 39 x 103 + 6
      {{{Op::Start, 'C'},
        {Op::Fnc1},
        {Op::Pair, 12},
        {Op::Code, 'B'},
        {Op::Fnc4},
        {Op::Data, 'a'},
        {Op::Shift},
        {Op::Data, 13},
        {Op::Fnc2},
        {Op::Fnc3}},
       {105, 102, 12, 100, 100, 65, 98, 77, 97, 96},
       'B',
       6},
      // 104 + 101 + 2 x 99 + 3 x 99 = 700 = 6 x 103 + 82
      {{{Op::Start, 'B'}, {Op::Code, 'A'}, {Op::Code, 'C'}, {Op::Pair, 99}}, {104, 101, 99, 99}, 'C', 82},
      // nothing after the stop belongs to the symbol
      {{{Op::Start, 'B'}, {Op::Data, 'A'}, {Op::Data, 'B'}, {Op::Stop}, {Op::Code, 'C'}, {Op::Pair, 7}},
       {104, 33, 34, -1},
       'B',
       102},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Code128Values(c.tokens), c.values);
    EXPECT_EQ(Code128SetAfter(c.tokens), c.setAfter);
    EXPECT_EQ(Code128CheckValue(c.tokens), c.check);
  }
  EXPECT_EQ(Code128CheckValue({}), 0);
}

// The printers write their own check character and stop: rendering ends at Stop.
TEST(Code128Tokens, RenderingEndsAtTheStop) {
  const Code128Notation n{{"a", "b", "c"}, {"A", "B", "C"}, "s", {"1", "2", "3", "4"}};
  EXPECT_EQ(RenderCode128({{Op::Start, 'B'}, {Op::Data, 'x'}, {Op::Stop}, {Op::Code, 'C'}, {Op::Pair, 12}}, n), "bx");
  EXPECT_EQ(RenderCode128({{Op::Stop}, {Op::Data, 'x'}}, n), "");
}

TEST(Code128Tokens, Fnc4ByTheSetInForce) {
  Code128Notation n{{"a", "b", "c"}, {"A", "B", "C"}, "s", {"1", "2", "3", "4"}};
  const std::vector<Code128Token> tokens = {{Op::Start, 'A'}, {Op::Fnc4}, {Op::Code, 'B'}, {Op::Fnc4}};
  EXPECT_EQ(RenderCode128(tokens, n), "a4B4");
  n.fnc4InSet[0] = "/7";
  n.fnc4InSet[1] = "/6";
  EXPECT_EQ(RenderCode128(tokens, n), "a/7B/6");
}

}  // namespace
