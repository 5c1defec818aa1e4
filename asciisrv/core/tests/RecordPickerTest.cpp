// The records a user picks for printing, over an orders file written by Python: the values
// csv reads, in their columns even with "|" inside; the first 600 and then the rest; the
// label counts of each quantity rule; search; and the titles of the data columns.
#include <gtest/gtest.h>

#include "asciisrv/core/RecordPicker.h"
#include "asciisrv/core/tests/OrderFile.h"

using namespace asciisrv;
using asciitest::U8;

namespace {

std::vector<std::string> Values(const RecordPicker::Record& r) {
  std::vector<std::string> out;
  for (const auto& v : r.values) out.push_back(U8(v));
  return out;
}

}  // namespace

TEST(RecordPicker, TheValuesAreThoseCsvReadsAndTheFirst600ComeFirst) {
  asciitest::OrderFile orders(1250);
  ASSERT_EQ(orders.lines.size(), 1250u);
  RecordPicker picker(orders.setup, QuantityFrom::Data, 1);
  picker.Fill(orders.lines, RecordPicker::kFirstRows);
  EXPECT_EQ(picker.Filled(), 600u);
  picker.Fill(orders.lines, orders.lines.size());
  ASSERT_EQ(picker.Filled(), 1250u);
  int withBar = 0;
  for (std::size_t i = 0; i < picker.Filled(); ++i) {
    ASSERT_EQ(picker.At(i).index, static_cast<int>(i));
    ASSERT_EQ(Values(picker.At(i)), orders.python[i]) << i;
    withBar += U8(picker.At(i).values[0]).find('|') != std::string::npos ? 1 : 0;
  }
  EXPECT_GT(withBar, 100);  // the "|" stayed in the name's column
}

TEST(RecordPicker, TheLabelCountsFollowTheQuantityRule) {
  asciitest::OrderFile orders(40);
  // record 2 holds the quantity 3 (Python's third column)
  ASSERT_EQ(orders.python[2][2], "3");
  struct Case {
    QuantityFrom quantity;
    int copies;
    std::u16string typed;  // the count typed for record 2 (per-record quantities)
    int labels;            // what record 2 prints
  } cases[] = {
      {QuantityFrom::Data, 2, u"", 6},       {QuantityFrom::Global, 2, u"", 2},
      {QuantityFrom::Global, 0, u"", 1},  // no copies count as one
      {QuantityFrom::PerRecord, 2, u"1", 2}, {QuantityFrom::PerRecord, 2, u"5", 10},
      {QuantityFrom::PerRecord, 1, u"x", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.quantity) * 100 + c.copies);
    RecordPicker picker(orders.setup, c.quantity, c.copies);
    picker.Fill(orders.lines, orders.lines.size());
    EXPECT_EQ(picker.Total(), 0);
    picker.SetChecked(2, true);
    if (!c.typed.empty()) picker.SetCount(2, c.typed);
    EXPECT_EQ(picker.Total(), c.labels);
    EXPECT_EQ(picker.Chosen(), (std::vector<std::pair<int, int>>{{2, c.labels}}));
  }
}

TEST(RecordPicker, ACountTypedPerRecordTakesTheNumberOfLabelsColumnAway) {
  asciitest::OrderFile orders(10);
  // the number of labels in the middle of the data fields
  orders.setup.fields[1].kind = FieldKind::NoLabels;
  orders.setup.fields[2].kind = FieldKind::Data;
  RecordPicker perRecord(orders.setup, QuantityFrom::PerRecord, 1);
  perRecord.Fill(orders.lines, orders.lines.size());
  EXPECT_TRUE(perRecord.HasCountColumn());
  EXPECT_EQ(perRecord.DataTitles(), (std::vector<std::u16string>{u"Name", u"Qty"}));
  EXPECT_EQ(U8(perRecord.At(4).count), "1");
  EXPECT_EQ(Values(perRecord.At(4)), (std::vector<std::string>{orders.python[4][0], orders.python[4][2]}));
  RecordPicker fromData(orders.setup, QuantityFrom::Data, 1);
  EXPECT_FALSE(fromData.HasCountColumn());
  EXPECT_EQ(fromData.DataTitles(), (std::vector<std::u16string>{u"Name", u"Price", u"Qty"}));
  EXPECT_EQ(fromData.NoLabelsColumn(), 1);
}

TEST(RecordPicker, ASearchIgnoresLetterCaseAndKeepsMarksAndCounts) {
  asciitest::OrderFile orders(30);
  RecordPicker picker(orders.setup, QuantityFrom::PerRecord, 1);
  picker.Fill(orders.lines, orders.lines.size());
  picker.SetChecked(7, true);
  picker.SetCount(7, u"4");
  std::vector<std::size_t> want;
  for (std::size_t i = 0; i < orders.python.size(); ++i)
    if (orders.python[i][0].find("AB") != std::string::npos) want.push_back(i);
  ASSERT_FALSE(want.empty());
  EXPECT_EQ(picker.Search(u"ab"), want);
  EXPECT_EQ(picker.Search(u"").size(), 30u);
  EXPECT_TRUE(picker.At(7).checked);
  EXPECT_EQ(picker.Total(), 4);
}

TEST(RecordPicker, TitlesDropACommonTableName) {
  struct Case {
    std::vector<std::u16string> names, titles;
  } cases[] = {
      {{u"Orders.[Name]", u"Orders.Qty"}, {u"Name", u"Qty"}},
      {{u"A.Name", u"B.Qty"}, {u"A.Name", u"B.Qty"}},
      {{u"Orders.[Name]", u"Qty"}, {u"Name", u"Qty"}},
      {{u"Name", u"Qty"}, {u"Name", u"Qty"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ViewerTitles(c.names), c.titles);
}
