#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/setup/SetupData.h"
#include "platform/text/Codepage.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TextConvert.h"

namespace {
using namespace testsupport::text;

std::string RuleText(int i, const std::string& prefix) {
  std::string n = std::to_string(i);
  return "[Rule_" + n + "]\r\nIsNumber=" + std::to_string(i % 2) + "\r\nNoDecimals=" + std::to_string(i % 5) +
         "\r\nDecimalSeparator=.\r\nThousandSeparator=,\r\nIgnoreNegativeNumber=0\r\nFixedLength=" +
         std::to_string(i % 12) + "\r\nRightAdjust=1\r\nLeadingZeros=0\r\nPrefixText=" + prefix + "\r\nSuffixText=\"s" +
         n + "\"\r\n";
}
}  // namespace

// Sixty rules read, and all sixty written back and read again unchanged.
TEST(FormattingRules, SixtyRulesReadAndWriteBackWhole) {
  testsupport::TempFolder dir;
  std::string text = "[Main_Formatting_Rules]\r\n";
  for (int i = 1; i <= 60; ++i) text += "Rule_" + std::to_string(i) + "=Name " + std::to_string(i) + "\r\n";
  for (int i = 1; i <= 60; ++i) text += RuleText(i, "\"p\\\\\\\"" + std::to_string(i) + "\"");
  auto file = dir.Write("Ovn.ini", text);

  CSetupData setup;
  ASSERT_EQ(setup.ReadDataFormattingRules(W(file).c_str()), 60);
  const auto& rules = setup.GetRuleVector();
  EXPECT_EQ(std::u16string(rules[59].name), u"Name 60");
  EXPECT_EQ(std::u16string(rules[6].prefix), u"p\\\"7");
  EXPECT_EQ(std::u16string(rules[6].suffix), u"s7");
  EXPECT_EQ(rules[6].decimals, 2);
  EXPECT_EQ(rules[6].decimalSeparator, u'.');
  EXPECT_EQ(rules[6].thousandsSeparator, u',');

  auto copy = dir / "copy.ini";
  ASSERT_EQ(setup.WriteDataFormattingRules(W(copy).c_str()), 60);
  CSetupData back;
  ASSERT_EQ(back.ReadDataFormattingRules(W(copy).c_str()), 60);
  for (int i = 0; i < 60; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(std::memcmp(&back.GetRuleVector()[i], &rules[i], sizeof(ADVANCED_FORMATTING_RULE)), 0);
  }

  // Fewer rules written over more leave no stale rule sections behind.
  back.GetRuleVector().resize(5);
  ASSERT_EQ(back.WriteDataFormattingRules(W(dir / "five.ini").c_str()), 5);
  back.GetRuleVector().resize(2);
  ASSERT_EQ(back.WriteDataFormattingRules(W(dir / "five.ini").c_str()), 2);
  std::string written = testsupport::ReadAll(dir / "five.ini");
  EXPECT_EQ(written.find("[Rule_3]"), std::string::npos);
  EXPECT_EQ(written.find("Rule_5"), std::string::npos);
  CSetupData again;
  EXPECT_EQ(again.ReadDataFormattingRules(W(dir / "five.ini").c_str()), 2);

  EXPECT_EQ(back.WriteDataFormattingRules(W(dir / "Ovn.ini" / "x.ini").c_str()), -1) << "refused write reported";
}

TEST(FormattingRules, RuleValuesAndAffixes) {
  struct Case {
    const char* what;
    std::string section;
    bool read;
    std::u16string prefix;
    int decimals, fixedLength, isNumber;
  } cases[] = {
      {"defaults", "X=1\r\n", true, u"", 1, 1, 1},
      {"limits", "NoDecimals=31\r\nFixedLength=100\r\nIsNumber=2\r\n", true, u"", 0, 0, 0},
      {"backslash before another letter: no prefix", "PrefixText=\"a\\qb\"\r\n", true, u"", 1, 1, 1},
      {"backslash at the end: no prefix", "PrefixText=ab\\\r\n", true, u"", 1, 1, 1},
      {"forty characters: the first 29", "PrefixText=\"" + std::string(40, 'x') + "\"\r\n", true,
       std::u16string(29, u'x'), 1, 1, 1},
      {"escaped quote and backslash", "PrefixText=\"\\\"\\\\\"\r\n", true, u"\"\\", 1, 1, 1},
      {"empty section", "", false, u"", 0, 0, 0},
  };
  testsupport::TempFolder dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto file = dir.Write("r.ini", "[R]\r\n" + c.section + "[Other]\r\nK=1\r\n");
    CSetupData setup;
    ADVANCED_FORMATTING_RULE rule{};
    EXPECT_EQ(setup.ReadSingleFormattingRule(u"R", rule, W(file).c_str()), c.read ? 1 : 0);
    EXPECT_EQ(std::u16string(rule.prefix), c.prefix);
    EXPECT_EQ(rule.decimals, c.decimals);
    EXPECT_EQ(rule.fixedLength, c.fixedLength);
    EXPECT_EQ(rule.isNumber, c.isNumber);
  }
}

TEST(FormattingRules, QuotedForms) {
  struct Case {
    std::u16string text;
    int size;
    std::u16string quoted;
  } cases[] = {
      {u"abc", 300, u"\"abc\""},   {u"a\"b\\c", 300, u"\"a\\\"b\\\\c\""}, {u"abcdef", 6, u"\"ab\""},
      {u"a\"bc", 7, u"\"a\\\"\""}, {u"a\"bc", 8, u"\"a\\\"b\""},          {u"", 3, u"\"\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(plat::Utf16ToUtf8(c.text) + " size " + std::to_string(c.size));
    std::vector<char16_t> out(static_cast<std::size_t>(c.size) + 4, u'#');
    CSetupData::EncloseStringInQuotes(out.data(), c.text.c_str(), c.size);
    EXPECT_EQ(std::u16string(out.data()), c.quoted);
    EXPECT_EQ(out[static_cast<std::size_t>(c.size)], u'#') << "nothing written past the size";
  }
  char16_t out[4];
  EXPECT_EQ(CSetupData::OkQuoteString(u"a\\\"bcdef", out, 4), 1);
  EXPECT_EQ(std::u16string(out), u"a\"b");
  EXPECT_EQ(CSetupData::OkQuoteString(u"a\\n", nullptr, 0), 0);
}

TEST(FormattingRules, FormatByRuleName) {
  testsupport::TempFolder dir;
  auto file = dir.Write("Ovn.ini", "[Main_Formatting_Rules]\r\nRule_1=Money\r\n" + RuleText(2, "\"$\"") +
                                       "[Rule_1]\r\nIsNumber=1\r\nNoDecimals=2\r\nDecimalSeparator=.\r\n"
                                       "ThousandSeparator=,\r\nFixedLength=0\r\nPrefixText=\"$\"\r\n");
  CSetupData setup;
  ASSERT_EQ(setup.ReadDataFormattingRules(W(file).c_str()), 1);
  char16_t out[40];
  EXPECT_EQ(setup.FormatDataFromRuleName(u"Money", u"1234.5", out, 40), 0);
  EXPECT_EQ(std::u16string(out), u"$1,234.50");
  setup.FormatDataFromRuleName(u"money", u"1234.5", out, 40);
  EXPECT_EQ(std::u16string(out), u"1234.5") << "names match exactly; an unknown name copies the input";
}

// A list entry whose section is not a rule (here the program's options) keeps that
// section when the rules are written; a rule section listed by its own name goes.
TEST(FormattingRules, WritingRemovesOnlyRuleSections) {
  testsupport::TempFolder dir;
  auto file = dir.Write("Ovn.ini",
                        "[Options]\r\nConfig=7956\r\nLanguage=OvnEng.lng\r\n"
                        "[Main_Formatting_Rules]\r\nOptions=Money\r\nOld=Kept as Rule_1\r\n"
                        "[Old]\r\nIsNumber=1\r\nnodecimals=2\r\n");
  CSetupData setup;
  ASSERT_EQ(setup.ReadDataFormattingRules(W(file).c_str()), 2);
  ASSERT_EQ(setup.WriteDataFormattingRules(W(file).c_str()), 2);
  std::string written = testsupport::ReadAll(file);
  EXPECT_NE(written.find("[Options]\r\nConfig=7956\r\nLanguage=OvnEng.lng\r\n"), std::string::npos) << written;
  EXPECT_EQ(written.find("[Old]"), std::string::npos) << written;
  EXPECT_NE(written.find("[Rule_2]"), std::string::npos) << written;
}
