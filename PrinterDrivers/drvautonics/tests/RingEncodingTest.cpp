// The RING data forms: escaping of reserved characters, counted digits, the OCR font
// filter, and the JIS and OEM forms of texts, the Japanese ones checked against iconv.
#include <gtest/gtest.h>

#include <string>

#include "PrinterDrivers/drvautonics/RingEncoding.h"
#include "PrinterDrivers/drvautonics/tests/RingIconv.h"

namespace {

// (counter, attributes, barcode type, raw, Shift-JIS, NK)
struct EscapeCase {
  const char* name;
  std::string data;
  RingEscapeInput in;
  std::string expected;
};

TEST(RingEncoding, EscapesAndCounts) {
  const std::string sjisParen = "\x82(\x82)";  // a lead byte takes the next byte with it
  const EscapeCase cases[] = {
      {"reserved characters", "A(1)", {false, "", kRingTextType, false, false, false}, "A//(1//)"},
      {"bar and slash", "a|b/c", {false, "", kRingTextType, false, false, false}, "a//|b///c"},
      {"leading reserved", "(x", {false, "", kRingTextType, false, false, false}, "//(x"},
      {"slash stays in Code 128", "A/B(", {false, "", 108, false, false, false}, "A/B//("},
      {"slash stays in EAN 128", "/", {false, "", 113, false, false, false}, "/"},
      {"Code 39 leading star", "*A(*", {false, "", 101, false, false, false}, "*A//(*"},
      {"raw", "A(1)", {false, "", kRingTextType, true, false, false}, "A(1)"},
      {"Shift-JIS pair keeps its second byte", sjisParen, {false, "", kRingTextType, false, true, false}, sjisParen},
      {"not Shift-JIS: every byte alone", "\xE9(", {false, "", kRingTextType, false, false, false}, "\xE9//("},
      // a pair whose second byte has a lead byte's value: the next "(" is taken as its half
      {"after a lead-valued second byte", "\x88\x9F(", {false, "", kRingTextType, false, true, false}, "\x88\x9F("},
      {"NK writes the prefix after a pair", "\x88\x9F(", {false, "", kRingTextType, false, true, true}, "\x88\x9F//("},
      {"counter digits", "No 123", {true, "   ^^^", kRingTextType, false, false, false}, "No ##123"},
      {"counter closed by an unmarked digit", "12345", {true, "^^^", kRingTextType, false, false, false}, "##123//45"},
      {"counter ended by a letter", "12A3", {true, "^^ ^", kRingTextType, false, false, false}, "##12A3"},
      {"no counter flag", "123", {false, "^^^", kRingTextType, false, false, false}, "123"},
      {"counter run and escaping", "1(2", {true, "^^^", kRingTextType, false, false, false}, "##1//(2"},
  };
  for (const EscapeCase& c : cases) EXPECT_EQ(RingEscapeData(c.data, c.in), c.expected) << c.name;
}

TEST(RingEncoding, OcrFontsKeepTheirCharacters) {
  struct Case {
    int font;
    const char* text;
    const char* kept;
  } const cases[] = {
      {107, "A-12 b3", "123"}, {110, "9x9", "99"}, {111, "Ab-12Z", "A12Z"},
      {125, "ab C9", "C9"},    {106, "A-1 b", "A-1 b"}, {112, "x(1)", "x(1)"},
  };
  for (const Case& c : cases) EXPECT_EQ(RingFilterFontChars(c.font, c.text), c.kept) << c.font;
}

TEST(RingEncoding, ShiftJisToJisAsIconvWritesIt) {
  for (const char* text : {"漢字テスト", "あいうえお、ー", "ABC漢字D", "表示", "x"}) {
    const std::string sjis = Iconv(text, "SHIFT_JIS");
    EXPECT_EQ(RingShiftJisToJis(sjis), WithoutShifts(Iconv(text, "ISO-2022-JP"))) << text;
  }
}

TEST(RingEncoding, AnsiToOem) {
  EXPECT_EQ(RingAnsiToOem("A\xE9\xFC"), "A\x82\x81");  // é and ü in code page 437
  EXPECT_EQ(RingAnsiToOem("\xA4"), "?");               // ¤ is not in it
}

}  // namespace
