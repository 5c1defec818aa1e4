// Lengths in display units as text: the two forms, the sign, and what the reader refuses.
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

}  // namespace
