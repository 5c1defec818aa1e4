// The record viewer on the offscreen platform with the shipped English texts, over orders
// files written by Python: 600 rows at once and the rest without any action, the label
// counts of each quantity rule, search and column filter keeping marks and counts, values
// with "|" in their columns, the OK text and the window's place.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "asciisrv/core/AsciiTexts.h"
#include "asciisrv/core/SetupFile.h"
#include "asciisrv/core/tests/OrderFile.h"
#include "asciisrv/dialogs/RecordViewer.h"
#include "asciisrv/dialogs/tests/DialogTestSupport.h"
#include "ui/list/AutoListCtrl.h"
#include "ui/list/FilterDialog.h"
#include "ui/tests/UiTestApp.h"

using namespace asciisrv;
using namespace asciitext;
using asciitest::U8;

namespace {

struct Viewer {
  asciitest::English english;
  asciitest::OrderFile orders;
  ServerSetup setup;
  std::filesystem::path ini = orders.dir / "asciisrv.ini";
  std::unique_ptr<RecordViewer> viewer;
  explicit Viewer(int records) : orders(records) {
    uitest::EnsureApp();
    setup.file = orders.setup;
  }
  RecordViewer& Open(QuantityFrom quantity, int copies = 1) {
    viewer = std::make_unique<RecordViewer>(setup, asciitest::W(ini), orders.lines, quantity, copies, english.Source());
    viewer->show();
    return *viewer;
  }
  // Turns of the event loop until the fill is done; false when it never ends.
  bool Filled() {
    for (int round = 0; round < 1000 && viewer->Filling(); ++round) QCoreApplication::processEvents();
    return !viewer->Filling();
  }
  void Check(int record) {
    const int row = viewer->RowOf(record);
    ASSERT_GE(row, 0) << record;
    // as a click on the check mark does it
    viewer->List()->SetChecked(row, true);
    viewer->List()->onCheckToggled(record, row, 1);
  }
  std::string T(int id) { return U8(english.Source()(id)); }
};

TEST(AsciiRecordViewer, The1250RecordsShow600AtOnceAndTheRestWithoutAction) {
  Viewer v(1250);
  RecordViewer& d = v.Open(QuantityFrom::Global);
  EXPECT_EQ(d.List()->RowCount(), 600);
  EXPECT_TRUE(d.Filling());
  EXPECT_FALSE(d.OkButton()->isEnabled());
  ASSERT_TRUE(v.Filled());
  EXPECT_EQ(d.List()->RowCount(), 1250);
  EXPECT_EQ(d.RecordCount()->text().toStdString(), "1250");
  // every cell as csv reads the record, "|" or not
  for (int row = 0; row < 1250; row += 7) {
    ASSERT_EQ(d.List()->GetItemText(row, 0).toStdString(), std::to_string(row + 1));
    for (int f = 0; f < 3; ++f)
      ASSERT_EQ(U8(d.List()->GetItemText(row, f + 1).toStdU16String()), v.orders.python[row][f]) << row;
  }
}

TEST(AsciiRecordViewer, ClosingWhileItFillsStopsTheFill) {
  Viewer v(1250);
  RecordViewer& d = v.Open(QuantityFrom::Global);
  ASSERT_TRUE(d.Filling());
  d.close();
  for (int round = 0; round < 20; ++round) QCoreApplication::processEvents();
  EXPECT_FALSE(d.Filling());
  EXPECT_EQ(d.FilledRecords(), 600u);
  EXPECT_EQ(d.result(), QDialog::Rejected);
}

TEST(AsciiRecordViewer, EachQuantityRuleCountsTheCheckedRowsAndOkHandsThemBack) {
  struct Case {
    QuantityFrom quantity;
    int copies;
    int labels;  // record 2 holds the quantity 3
  } cases[] = {{QuantityFrom::Data, 2, 6}, {QuantityFrom::Global, 2, 2}, {QuantityFrom::PerRecord, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.quantity));
    Viewer v(20);
    ASSERT_EQ(v.orders.python[2][2], "3");
    RecordViewer& d = v.Open(c.quantity, c.copies);
    ASSERT_TRUE(v.Filled());
    if (c.quantity == QuantityFrom::PerRecord) {
      // the number-of-labels field has no column; each row starts with the count 1
      EXPECT_EQ(d.List()->GetColumnCount(), 1 + 1 + 2);
      EXPECT_EQ(d.List()->GetItemText(0, 1).toStdString(), "1");
    } else {
      EXPECT_EQ(d.List()->GetColumnCount(), 1 + 3);
    }
    v.Check(2);
    d.OkButton()->click();
    ASSERT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.Chosen(), (std::vector<std::pair<int, int>>{{2, c.labels}}));
  }
}

TEST(AsciiRecordViewer, OneCheckedLabelReadsOnTheOkButton) {
  Viewer v(5);
  RecordViewer& d = v.Open(QuantityFrom::Global, 1);
  EXPECT_EQ(d.OkButton()->text().toStdString(), v.T(IDS_PRINT));
  v.Check(1);
  EXPECT_EQ(d.OkButton()->text().toStdString(), v.T(IDS_PRINT) + "    (1 " + v.T(IDS_LABEL) + ")");
  v.Check(3);
  EXPECT_EQ(d.OkButton()->text().toStdString(), v.T(IDS_PRINT) + "    (2 " + v.T(IDS_MANYLABELS) + ")");
}

// A search and a column filter only choose rows: a mark and a typed count stay with their
// record, and a value holding "|" keeps its column.
TEST(AsciiRecordViewer, MarksAndTypedCountsSurviveASearchAndAColumnFilter) {
  Viewer v(40);
  RecordViewer& d = v.Open(QuantityFrom::PerRecord, 1);
  ASSERT_TRUE(v.Filled());
  // record 3 holds "a|b" in its name, record 2 holds "AB"
  ASSERT_NE(v.orders.python[3][0].find('|'), std::string::npos);
  ASSERT_NE(v.orders.python[2][0].find("AB"), std::string::npos);
  v.Check(2);
  v.Check(3);
  ASSERT_TRUE(d.List()->BeginEdit(d.RowOf(3), d.CountColumn(), false));
  // the list's in-place editor over the cell
  auto* editor = d.List()->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setText("4");
  d.List()->EndEdit(1);
  d.SearchEdit()->setText("ab");
  d.SearchButton()->click();
  std::vector<int> shown;
  for (int row = 0; row < d.List()->GetItemCount(); ++row)
    shown.push_back(static_cast<int>(d.List()->Row(row)->item.value));
  std::vector<int> want;
  for (int i = 0; i < 40; ++i)
    if (v.orders.python[i][0].find("AB") != std::string::npos) want.push_back(i);
  EXPECT_EQ(shown, want);
  EXPECT_FALSE(d.ShownCount()->isHidden());
  d.SearchEdit()->clear();
  d.SearchButton()->click();
  ASSERT_EQ(d.List()->RowCount(), 40);
  const int row3 = d.RowOf(3);
  EXPECT_TRUE(d.List()->Row(row3)->item.checked);
  EXPECT_EQ(d.List()->GetItemText(row3, 1).toStdString(), "4");
  EXPECT_EQ(U8(d.List()->GetItemText(row3, 2).toStdU16String()), v.orders.python[3][0]);
  EXPECT_EQ(U8(d.List()->GetItemText(row3, 3).toStdU16String()), v.orders.python[3][1]);
  // the list's column filter on the price column, then cleared
  const std::string price = v.orders.python[3][1];
  d.List()->ApplyFilter(3, QString::fromStdString(price), true, true);
  EXPECT_LT(d.List()->GetItemCount(), 40);
  d.SearchButton()->click();  // a search keeps the filter in force
  EXPECT_LT(d.List()->GetItemCount(), 40);
  d.List()->ApplyFilter(3, QString(), false, false);
  EXPECT_EQ(d.List()->GetItemCount(), 40);
  EXPECT_TRUE(d.List()->Row(d.RowOf(3))->item.checked);
  EXPECT_EQ(d.List()->GetItemText(d.RowOf(3), 1).toStdString(), "4");
  d.OkButton()->click();
  EXPECT_EQ(d.Chosen(), (std::vector<std::pair<int, int>>{{2, 1}, {3, 4}}));
}

TEST(AsciiRecordViewer, TheWindowPlaceIsStoredAndRestored) {
  Viewer v(5);
  {
    RecordViewer& d = v.Open(QuantityFrom::Global);
    d.setGeometry(40, 50, 900, 700);
    d.reject();
  }
  const auto keys = asciitest::ReadIni(v.ini);
  EXPECT_EQ(keys.at("ViewDbDataWindowPos/ViewDbDataWindowWidth"), "900");
  EXPECT_EQ(keys.at("ViewDbDataWindowPos/ViewDbDataWindowHeight"), "700");
  EXPECT_EQ(keys.at("ViewDbDataWindowPos/ViewDbDataMaximized"), "0");
  ServerSetup again;
  ReadProgramSettings(again, asciitest::W(v.ini));
  v.setup = again;
  v.setup.file = v.orders.setup;
  RecordViewer& d = v.Open(QuantityFrom::Global);
  EXPECT_EQ(d.geometry().size(), QSize(900, 700));
}

// Check All and Uncheck All act on the selected rows, or on every shown row when none is.
TEST(AsciiRecordViewer, TheCheckButtonsTakeTheSelectedRowsOrAll) {
  Viewer v(10);
  RecordViewer& d = v.Open(QuantityFrom::Global, 1);
  EXPECT_EQ(d.CheckButton()->text().toStdString(), v.T(IDS_CHECKALL));
  d.CheckButton()->click();
  EXPECT_EQ(d.OkButton()->text().toStdString(), v.T(IDS_PRINT) + "    (10 " + v.T(IDS_MANYLABELS) + ")");
  d.List()->selectRow(4);
  EXPECT_EQ(d.UncheckButton()->text().toStdString(), v.T(IDS_UNCHECKSELECTED));
  d.UncheckButton()->click();
  EXPECT_EQ(d.UncheckButton()->text().toStdString(), v.T(IDS_UNCHECKALL));  // nothing stays selected
  d.OkButton()->click();
  ASSERT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.Chosen().size(), 9u);
  for (const auto& [record, labels] : d.Chosen()) EXPECT_NE(record, 4);
}

// The column filter is the shared list's filter dialog, with its texts from the language
// file; what it hides keeps its mark.
TEST(AsciiRecordViewer, TheColumnFilterIsTheListsOwnDialogWithTheLanguagesTexts) {
  Viewer v(12);
  RecordViewer& d = v.Open(QuantityFrom::Global, 1);
  v.Check(1);
  const std::string price = v.orders.python[3][1];
  std::string searchText;
  d.List()->runFilterDialog = [&](ui::dlgFilterDialog& filter) {
    searchText = filter.SearchButton()->text().toStdString();
    filter.filterText = QString::fromStdString(price);
    filter.exactMatch = true;
    return ui::dlgFilterDialog::kQuitAndSearch;
  };
  d.List()->RunFilterDialog(2, QRect());
  EXPECT_EQ(searchText, v.T(IDS_QUITANDSEARCH));
  EXPECT_LT(d.List()->GetItemCount(), 12);
  EXPECT_EQ(d.ShownCount()->text().toStdString(), std::to_string(d.List()->GetItemCount()));
  // record 1 is hidden now, and still counted as checked
  EXPECT_EQ(d.OkButton()->text().toStdString(), v.T(IDS_PRINT) + "    (1 " + v.T(IDS_LABEL) + ")");
}

}  // namespace
