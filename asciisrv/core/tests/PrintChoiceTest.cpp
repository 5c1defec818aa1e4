// The print set-up's rules: the quantity entries of each selection, the totals over an
// orders file written by Python (its quantity sum as the reference) and the printers a
// print may choose among.
#include <gtest/gtest.h>

#include "asciisrv/core/PrintChoice.h"
#include "asciisrv/core/tests/OrderFile.h"

using namespace asciisrv;

TEST(PrintChoice, TheQuantityEntriesOfEachSelection) {
  using Q = QuantityFrom;
  struct Case {
    bool noLabelsField;
    PrintSelection selection;
    std::vector<Q> entries;
  } cases[] = {
      {false, PrintSelection::All, {Q::Global}},
      {false, PrintSelection::Selected, {Q::PerRecord, Q::Global}},
      {true, PrintSelection::All, {Q::Data, Q::Global}},
      {true, PrintSelection::Selected, {Q::Data, Q::PerRecord, Q::Global}},
  };
  for (const Case& c : cases) EXPECT_EQ(QuantityChoices(c.noLabelsField, c.selection), c.entries);
  const std::vector<Q> all = {Q::Data, Q::Global};
  EXPECT_EQ(QuantityEntry(all, 3), 1);
  EXPECT_EQ(QuantityEntry(all, 1), 0);
  EXPECT_EQ(QuantityEntry(all, 2), 1);  // not offered: the last entry
}

TEST(PrintChoice, TotalsOfAllRecordsFromTheDataOrOneQuantity) {
  asciitest::OrderFile orders(10);
  const int sum = SumNoLabels(orders.setup, orders.lines);
  EXPECT_EQ(sum, orders.pythonQtySum);  // empty and "n/a" add nothing
  EXPECT_EQ(PrintTotal(PrintSelection::All, QuantityFrom::Global, 3, sum, 10), 30);
  EXPECT_EQ(PrintTotal(PrintSelection::All, QuantityFrom::Data, 3, sum, 10), 3LL * orders.pythonQtySum);
  EXPECT_EQ(PrintTotal(PrintSelection::Selected, QuantityFrom::Global, 3, sum, 10), std::nullopt);
  EXPECT_EQ(PrintTotal(PrintSelection::Current, QuantityFrom::Global, 3, sum, 10), std::nullopt);
  EXPECT_EQ(PrintTotal(PrintSelection::All, QuantityFrom::Data, 3, 0, 10), std::nullopt);
}

TEST(PrintChoice, PrintersOfTheCurrentKindWhenTheDesignerLetsChoose) {
  const std::vector<PrinterConfig> configs = {
      {u"p1", u"ZPL", u"", u"Dock 1"}, {u"p2", u"epl", u"", u"Dock 2"}, {u"p3", u"zpl", u"", u"Dock 3"}};
  PrinterChoice choice = ChoosablePrinters(configs, 2, true);
  EXPECT_EQ(choice.names, (std::vector<std::u16string>{u"Dock 1", u"Dock 3"}));
  EXPECT_EQ(choice.preselected, 1);
  EXPECT_TRUE(ChoosablePrinters(configs, 2, false).names.empty());
  EXPECT_TRUE(ChoosablePrinters(configs, 7, true).names.empty());
  EXPECT_TRUE(ChoosablePrinters({}, 0, true).names.empty());
}
