#include <gtest/gtest.h>

#include "engine/core/dbtext/ColumnFormat.h"
#include "platform/text/Codepage.h"
#include "testsupport/TextConvert.h"

namespace ovn::dbtext {

namespace {

using namespace testsupport::text;

TEST(ColumnFormat, AppliesFormatsToValues) {
  struct Case {
    const char16_t* format;
    const char16_t* value;
    const char16_t* expected;
  };
  const Case cases[] = {
      {u"", u"12.5", u"12.5"},
      {u"X%8.2f", u"12.5", u"12.5"},
      {u"n%8.2f", u"12.5", u"12.5"},  // the letter test respects case
      {u"N%8.2f", u"12.5", u"   12.50"},
      {u"N%8.2f", u"abc", u"    0.00"},
      {u"N%8.2f", u"-3", u"   -3.00"},
      {u"N%08.2f", u"12.5", u"00012.50"},
      {u"N%8.2f", u"12,5", u"   12.00"},  // the conversion stops at the comma
      {u"N%U6.2", u"12.5", u"   1250"},
      {u"N%U06.2", u"12.5", u"0001250"},
      {u"N%U2.0", u"123", u"23"},
      {u"N%U6.2", u"-12.5", u"-12.5"},
      {u"N%U6.2", u" 12", u" 12"},
      {u"N%U6.2", u"1.2.3", u"1.2.3"},
      {u"N%U6.2", u".5", u".5"},
      {u"N%U6.2", u"1,5", u"    100"},
      {u"N%U0.2", u"12.5", u"1250"},
      {u"N%U0.0", u"", u""},
      {u"N", u"12.5", u""},
      {u"T", u"abc", u"abc"},
      {u"TU000F0020", u"abc\u00e9z", u"ABC\u00e9Z"},
      {u"TL000F0020", u"AbC", u"abc"},
      {u"TW000F0020", u"hello  wORLD", u"Hello  World"},
      {u"TC000F0020", u"hELLO wORLD", u"Hello world"},
      {u"TN005B0041", u"ab", u"abAAA"},
      {u"TN003F0030", u"abcdef", u"abc"},
      {u"TN004F0030", u"7", u"0007"},
      {u"TU010B002A", u"ab", u"AB********"},
      {u"TN004f002a", u"7", u"***7"},   // hexadecimal digits in either case
      {u"TN0050020", u"ab", u"ab"},     // 8-character body
      {u"TN0050F00200", u"ab", u"ab"},  // 10-character body
      {u"TN0x5F0020", u"ab", u"ab"},    // non-digit in the length
      {u"TN005F00G0", u"ab", u"ab"},    // non-hexadecimal pad code
      {u"TN005F0000", u"ab", u"ab"},    // pad code 0: no padding (a NUL would end the record)
      {u"TN005B0000", u"ab", u"ab"},
      {u"TN002F0000", u"abc", u"ab"},
      // A cut never splits a surrogate pair.
      {u"TN003F0020", u"ab\U0001F600", u" ab"},  // lengths count UTF-16 units
      {u"TN003F0020", u"a\U0001F600b", u"a\U0001F600"},
      {u"TN002B002A", u"a\U0001F600", u"a*"},
      // Hand-typed printf bodies are never handed to printf as they stand.
      {u"N%s", u"12", u"12"},
      {u"N%n%f", u"12", u"12"},
      {u"N%f%f", u"12", u"12"},
      {u"N%999.2f", u"12", u"12"},
      {u"N%200.2f", u"12", u"12"},
      {u"N%.2f kg", u"1.234", u"1.23 kg"},
      {u"N%100%%", u"12", u"12"},
      {u"N%e", u"1500", u"1.500000e+03"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(::testing::Message() << "case " << i << ": " << U8(cases[i].format));
    EXPECT_EQ(U8(ApplyColumnFormat(cases[i].value, cases[i].format)), U8(cases[i].expected));
    EXPECT_EQ(U8(ApplyColumnFormat(cases[i].value, std::u16string(cases[i].format))), U8(cases[i].expected));
  }
  EXPECT_EQ(U8(ApplyColumnFormat(u"x", static_cast<const char16_t*>(nullptr))), "x");
  // The widest formats the module builds (99 digits and 99 decimals) are applied.
  std::u16string wide = ApplyColumnFormat(u"12.5", u"N" + BuildNumberFormat({false, false, 89, 10}));
  EXPECT_EQ(U8(wide), std::string(87, ' ') + "12.5000000000");
  std::u16string widest = ApplyColumnFormat(u"-1", u"N" + BuildNumberFormat({true, false, 99, 99}));
  EXPECT_EQ(U8(widest), "-" + std::string(97, '0') + "1." + std::string(99, '0'));
  // Large numbers print whole, whatever their length.
  std::string big = U8(ApplyColumnFormat(u"1e300", u"N%.1f"));
  EXPECT_EQ(big.size(), 303u);
  EXPECT_EQ(big.substr(big.size() - 2), ".0");
}

TEST(ColumnFormat, ParsesNumberBodies) {
  struct Case {
    const char16_t* body;
    bool ok;
    NumberFormatSettings expected;
  };
  const Case cases[] = {
      {u"%10.2f", true, {false, false, 7, 2}},
      {u"%010.2f", true, {true, false, 7, 2}},
      {u"%U5.2", true, {false, true, 5, 2}},
      {u"%U05.2", true, {true, true, 5, 2}},
      {u"%8.0f", true, {false, false, 8, 0}},
      {u"%2f", true, {false, false, 0, 2}},  // no point: the whole text gives the decimals, digits stay 0
      {u"", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(U8(c.body));
    NumberFormatSettings s;
    ASSERT_EQ(ParseNumberFormat(c.body, s), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(s.leadingZeros, c.expected.leadingZeros);
    EXPECT_EQ(s.removePoint, c.expected.removePoint);
    EXPECT_EQ(s.digits, c.expected.digits);
    EXPECT_EQ(s.decimals, c.expected.decimals);
  }
}

TEST(ColumnFormat, BuiltBodiesParseBack) {
  for (bool zeros : {false, true})
    for (bool point : {false, true})
      for (int digits : {0, 1, 5, 12, 99, 150})
        for (int decimals : {0, 2, 7, 99, 120}) {
          NumberFormatSettings in{zeros, point, digits, decimals};
          std::u16string body = BuildNumberFormat(in);
          SCOPED_TRACE(U8(body));
          NumberFormatSettings out;
          ASSERT_TRUE(ParseNumberFormat(body, out));
          int d = std::min(digits, 99), p = std::min(decimals, 99);
          EXPECT_EQ(out.removePoint, point);
          EXPECT_EQ(out.decimals, p);
          EXPECT_EQ(out.digits, d);
          // The body is applied as built: a value with as many digits as it allows
          // comes out whole, in exactly the width the body names.
          if (d > 0) {
            std::u16string value(static_cast<std::size_t>(d), u'7');
            if (p > 0) value += u"." + std::u16string(static_cast<std::size_t>(p), u'3');
            std::u16string applied = ApplyColumnFormat(value, u"N" + body);
            EXPECT_EQ(applied.size(), static_cast<std::size_t>(d + p + (point || p == 0 ? 0 : 1)));
            EXPECT_EQ(U8(applied).substr(0, 1), "7");
          }
          // A written width or digit count of 0 reads back as the zero flag.
          bool zeroWidth = point ? d == 0 : (d == 0 && p == 0);
          EXPECT_EQ(out.leadingZeros, zeros || zeroWidth);
        }
  TextFormatSettings t;
  t.upperFirstInWords = true;
  t.length = 42;
  t.padChar = u'\u20AC';
  t.padInFront = false;
  EXPECT_EQ(U8(BuildTextFormat(t)), "W042B20AC");
  TextFormatSettings back;
  ASSERT_TRUE(ParseTextFormat(BuildTextFormat(t), back));
  EXPECT_TRUE(back.upperFirstInWords);
  EXPECT_EQ(back.length, 42);
  EXPECT_EQ(back.padChar, u'\u20AC');
  EXPECT_FALSE(back.padInFront);
  EXPECT_EQ(U8(BuildTextFormat(TextFormatSettings{})), "N000F0020");
}

TEST(ColumnFormat, PointRemovingFormPrintsSignedValuesFromTheirNumber) {
  // Left unchanged by default, printed from the number with the variant flag.
  EXPECT_EQ(U8(FormatNumberValue(u"%U6.2", u"-12.5", -12.5)), "-12.5");
  EXPECT_EQ(U8(FormatNumberValue(u"%U6.2", u" -12.5 ", -12.5, true)), "  -1250");
  EXPECT_EQ(U8(FormatNumberValue(u"%U6.2", u"12.5", 12.5, true)), "   1250");
  EXPECT_EQ(U8(FormatNumberValue(u"%U6.2", u"abc", 0, true)), "    000");
}

}  // namespace
}  // namespace ovn::dbtext
