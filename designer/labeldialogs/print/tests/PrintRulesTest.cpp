// The print dialog's rules without widgets.
#include <gtest/gtest.h>

#include "designer/labeldialogs/print/PrintRules.h"

namespace {

using namespace designer::print;

TEST(PrintRules, DefaultPrintFileNames) {
  struct Case {
    std::u16string label, folder, expected;
  } cases[] = {
      {u"/labels/Box.lblu", u"", u"Box_lblu.prn"},
      {u"/labels/Box.lblu", u"/out", u"/out/Box_lblu.prn"},
      {u"/labels/Box.lblu", u"/out/", u"/out/Box_lblu.prn"},
      {u"", u"", u"Untitled_lblu.prn"},
      {u"a.b.c", u"/x", u"/x/a_b_c.prn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label.begin(), c.label.end()));
    EXPECT_EQ(DefaultPrintFileName(c.label, u"Untitled", c.folder), c.expected);
  }
}

TEST(PrintRules, PrinterMaskIsAlwaysAHundredCharacters) {
  for (const std::u16string& text : {std::u16string(), std::u16string(u"0"), std::u16string(u"1"),
                                    std::u16string(u"0101"), std::u16string(150, u'1'), std::u16string(u"x1y1")}) {
    const PrinterMask mask = ParsePrinterMask(text);
    const std::u16string out = FormatPrinterMask(mask);
    EXPECT_EQ(out.size(), 100u);
    for (std::size_t n = 0; n < 100; ++n) EXPECT_EQ(out[n] == u'1', n < text.size() && text[n] == u'1');
  }
}

TEST(PrintRules, WholeNumbers) {
  struct Case {
    std::u16string text;
    std::optional<long long> value;
  } cases[] = {{u"5", 5}, {u" 12 ", 12}, {u"-3", -3}, {u"+4", 4}, {u"", std::nullopt}, {u"1x", std::nullopt},
               {u"-", std::nullopt}, {u"99999999999", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(ParseWholeNumber(c.text), c.value);
  }
}

TEST(PrintRules, SkippingAWholeSheetIsRefusedOneLessAccepted) {
  EXPECT_FALSE(SkipAccepted(6, 3, 2));
  EXPECT_TRUE(SkipAccepted(5, 3, 2));
  EXPECT_TRUE(SkipAccepted(0, 3, 2));
  EXPECT_FALSE(SkipAccepted(-1, 3, 2));
}

TEST(PrintRules, TotalsOnlyForAllRecordsByColumnOrEveryRecord) {
  struct Case {
    int selection, quantity;
    std::optional<long long> total;
  } cases[] = {
      {kSelectAll, kQuantityFromColumn, 2 * 12 - 1},  {kSelectAll, kQuantityEveryRecord, 2 * 8 - 1},
      {kSelectAll, kQuantityPerSelectedRecord, {}},   {kSelectSelected, kQuantityEveryRecord, {}},
      {kSelectCurrent, kQuantityEveryRecord, {}},     {kSelectSelected, kQuantityPerSelectedRecord, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selection * 10 + c.quantity);
    EXPECT_EQ(TotalLabels(c.selection, c.quantity, 2, 12, 8, 1), c.total);
  }
  EXPECT_EQ(TotalLabels(kSelectAll, kQuantityEveryRecord, 1, 0, 1, 1), std::nullopt);  // not positive
}

TEST(PrintRules, QuantityRuleOfTheDriver) {
  const QuantityRule none = QuantityRuleOf(0, 7);
  EXPECT_TRUE(none.copiesEnabled && none.blanksEnabled);
  EXPECT_FALSE(none.fixedCopies);
  const QuantityRule fixed = QuantityRuleOf(1, 7);
  EXPECT_FALSE(fixed.copiesEnabled);
  EXPECT_FALSE(fixed.blanksEnabled);
  EXPECT_EQ(fixed.fixedCopies, 7);
  const QuantityRule most = QuantityRuleOf(10, 3);
  EXPECT_TRUE(most.copiesEnabled);
  EXPECT_FALSE(most.blanksEnabled);
  EXPECT_EQ(most.maximumCopies, 9);
}

TEST(PrintRules, CutOptionAtOpening) {
  struct Case {
    CutState cut;
    int entries, option;
  } cases[] = {
      {{3, 0, false, false, false}, 4, 2}, {{0, 2, false, true, false}, 4, 3}, {{0, 1, true, false, false}, 4, 1},
      {{0, 0, false, true, false}, 4, 2},  {{0, 0, false, false, true}, 5, 4}, {{0, 0, false, false, true}, 4, 0},
      {{9, 0, false, false, false}, 4, 0}, {{}, 4, 0},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(row++);
    EXPECT_EQ(CutOptionAtOpening(c.cut, c.entries), c.option);
  }
}

}  // namespace
