// Lengths in display units as text: the two forms, the sign, lengths typed with a unit, and
// what the reader refuses.
#include <gtest/gtest.h>

#include "platform/text/UnitText.h"

namespace {

TEST(UnitText, FormatsTenthsAndHundredthsWithTheSignInFront) {
  struct Case {
    long long value;
    int decimals;
    const char16_t* text;
  } cases[] = {
      {0, 1, u"0.0"},     {0, 2, u"0.00"},   {100, 2, u"1.00"},   {101, 2, u"1.01"}, {-15, 1, u"-1.5"},
      {-5, 2, u"-0.05"},  {1234, 1, u"123.4"}, {7, 2, u"0.07"},   {-1, 1, u"-0.1"},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::FormatUnits(c.value, c.decimals), c.text) << c.value;
}

TEST(UnitText, ReadsWhatItWritesAndRefusesOtherForms) {
  struct Case {
    const char16_t* text;
    int decimals;
    std::optional<int> value;
  } cases[] = {
      {u"1.00", 2, 100},  {u"1.01", 2, 101}, {u"-1.5", 1, -15}, {u" - 1.5 ", 1, -15}, {u"12", 1, 120},
      {u"12.3", 1, 123},  {u".5", 1, 5},     {u"1.5", 2, 150},  {u"12.34", 1, std::nullopt},
      {u"1.234", 2, std::nullopt}, {u"", 1, std::nullopt}, {u"-", 1, std::nullopt}, {u"abc", 1, std::nullopt},
      {u"1,5", 1, std::nullopt},   {u"1.x", 1, std::nullopt}, {u"999999999", 1, std::nullopt}, {u".", 1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    EXPECT_EQ(plat::ParseUnits(c.text, c.decimals), c.value);
  }
}

// A unit after the number: millimetres, centimetres and inches into either display unit,
// rounded to the nearest; a word that is no unit is refused.
TEST(UnitText, ReadsLengthsTypedWithTheirUnit) {
  struct Case {
    const char16_t* text;
    int decimals;
    std::optional<int> value;
  } cases[] = {
      {u"100 mm", 1, 1000},    {u"100mm", 1, 1000},     {u" 100  MM ", 1, 1000}, {u"10 cm", 1, 1000},
      {u"3.9 in", 1, 991},     {u"4\"", 1, 1016},       {u"1 inch", 1, 254},     {u"0.25 mm", 1, 3},
      {u"-2.5 mm", 1, -25},    {u"100 mm", 2, 394},     {u"10 cm", 2, 394},      {u"3.9 in", 2, 390},
      {u"3.937 in", 2, 394},   {u"50.8 mm", 2, 200},    {u"100 m", 1, std::nullopt},
      {u"100 px", 2, std::nullopt}, {u"mm", 1, std::nullopt}, {u"1.2.3 mm", 1, std::nullopt},
      {u"1 0 mm", 1, std::nullopt}, {u"- mm", 1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    EXPECT_EQ(plat::ParseUnits(c.text, c.decimals), c.value);
  }
}

}  // namespace
