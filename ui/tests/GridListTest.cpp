// The grid list on the offscreen platform: sorting by header clicks, the in-place edit
// contract with the owner's callbacks, Tab leaving the grid, column sizing, colours.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <vector>

#include "ui/list/HeaderCtrlEx.h"
#include "ui/list/MyListCtrl.h"
#include "ui/tests/UiTestApp.h"

namespace gridlisttest {

using ui::CMyListCtrl;

// The begins list records rows, whereas ends records the accept flag each end was called with. The
// other fields script what the callbacks answer.
struct Calls {
  std::vector<int> begins, ends;
  int beginResult = 1;
  std::vector<int> endResults;  // taken one by one; afterwards the accept flag is returned
  QString newText = QStringLiteral("edited");
};

// A list of `rows` rows and three columns; column 1 edited with a line edit through `calls`.
struct AppFirst {
  // A base class is constructed before the members of the derived one, so the application exists
  // before the fixture creates its widgets; Qt aborts when a widget is made without one.
  AppFirst() { uitest::EnsureApp(); }
};

struct Fixture : AppFirst {
  // The window must stay declared ahead of the widgets it is parent of. Members are destroyed in
  // reverse order, so the children detach themselves first and the window does not try to delete
  // them.
  QWidget window;
  QLineEdit before{&window};
  CMyListCtrl list{&window};
  QLineEdit editor;
  Calls calls;

  explicit Fixture(const std::vector<QString>& column0 = {"3", "1", "2"}) {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(&before);
    layout->addWidget(&list);
    window.resize(600, 300);
    list.InsertColumn(0, "Number", Qt::AlignLeft, 80);
    list.InsertColumn(1, "Value", Qt::AlignLeft, 80);
    list.InsertColumn(2, "Note", Qt::AlignLeft, 80);
    for (const QString& t : column0) {
      const int r = list.InsertItem(list.GetItemCount(), t);
      list.SetItemText(r, 1, "v" + t);
      // The row value repeats the number in column 0, and it is what the compare callbacks
      // receive. Text "3" thus gives the cells "3" and "v3", an empty note and the value 3.
      list.SetItemValue(r, t.toInt());
    }
    list.SetValueColumnEditHandlers(
        1,
        [this](QWidget** ed, int row, int, QString* text, std::intptr_t, ui::EditGrid*, int) {
          calls.begins.push_back(row);
          // The cast relies on the editor registered for this column being the QLineEdit passed at
          // the end of this call.
          static_cast<QLineEdit*>(*ed)->setText(*text);
          return calls.beginResult;
        },
        [this](QWidget**, int row, int, QString* text, std::intptr_t, ui::EditGrid*, int accept) {
          calls.ends.push_back(accept);
          (void)row;
          *text = calls.newText;
          // Scripted results are used up first. After that the accept flag is returned unchanged,
          // and the new text has been offered in either case, even on a cancel.
          if (!calls.endResults.empty()) {
            const int r = calls.endResults.front();
            calls.endResults.erase(calls.endResults.begin());
            return r;
          }
          return accept;
        },
        &editor);
    window.show();
  }

  std::vector<QString> Column(int c) const {
    std::vector<QString> v;
    for (int r = 0; r < list.GetItemCount(); ++r) v.push_back(list.GetItemText(r, c));
    return v;
  }
  void ClickHeader(int column) {
    auto* h = list.horizontalHeader();
    // The click goes to the header's viewport, where a scroll area receives its mouse events, 10
    // pixels inside the section and so away from its edge.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(column) + 10, h->height() / 2));
  }
};

TEST(GridList, HeaderClicksToggleTheSort) {
  Fixture f;
  f.list.ColumnInfo(0).sortFlags = ui::kSortToggles;
  f.list.ColumnInfo(0).compareKind = 1;
  const std::vector<QString> up = {"1", "2", "3"}, down = {"3", "2", "1"};
  f.ClickHeader(0);
  EXPECT_EQ(f.Column(0), up);
  f.ClickHeader(0);
  EXPECT_EQ(f.Column(0), down);
  f.ClickHeader(0);
  EXPECT_EQ(f.Column(0), up);
  // sort flags 0: a click changes nothing
  f.list.ColumnInfo(2).sortFlags = 0;
  // Column 1 has had no sort flags set, so this also pins down that a column does not sort by
  // default.
  f.ClickHeader(1);
  f.ClickHeader(2);
  EXPECT_EQ(f.Column(0), up);
  EXPECT_EQ(f.list.SortColumn(), 0);
}

TEST(GridList, EverySortUsesItsColumnsOwnCallback) {
  Fixture f;
  std::vector<int> used;
  auto& a = f.list.ColumnInfo(0);
  a.sortFlags = ui::kSortAscending;
  a.compare = [&](std::intptr_t x, std::intptr_t y, int column) {
    used.push_back(column);
    return x < y ? -1 : x > y;
  };
  auto& b = f.list.ColumnInfo(2);
  b.sortFlags = ui::kSortAscending;
  b.compare = [&](std::intptr_t x, std::intptr_t y, int column) {
    // The added 10 tells the two callbacks apart: the log holds 12 when this one ran for column 2,
    // and 0 when the first ran for column 0.
    used.push_back(10 + column);
    return x > y ? -1 : x < y;  // reversed
  };
  ASSERT_TRUE(f.list.SortByColumn(0, false));
  EXPECT_EQ(f.Column(0), (std::vector<QString>{"1", "2", "3"}));
  ASSERT_FALSE(used.empty());
  EXPECT_TRUE(std::all_of(used.begin(), used.end(), [](int c) { return c == 0; }));
  used.clear();
  ASSERT_TRUE(f.list.SortByColumn(2, false));
  // The cells of column 2 are empty, so the order 3, 2, 1 can only come from the callback
  // comparing the row values.
  EXPECT_EQ(f.Column(0), (std::vector<QString>{"3", "2", "1"}));
  ASSERT_FALSE(used.empty());
  EXPECT_TRUE(std::all_of(used.begin(), used.end(), [](int c) { return c == 12; }));
}

TEST(GridList, BeginCallbackRefusesWithZero) {
  Fixture f;
  f.calls.beginResult = 0;
  EXPECT_FALSE(f.list.BeginEdit(0, 1, false));
  EXPECT_FALSE(f.list.Editing());
  EXPECT_FALSE(f.editor.isVisible());
  // The callback was asked once, for row 0, before the edit was refused; the count must still be 1
  // after the attempt on column 2.
  EXPECT_EQ(f.calls.begins, (std::vector<int>{0}));
  // a column without handlers is not edited at all
  EXPECT_FALSE(f.list.BeginEdit(0, 2, false));
  EXPECT_EQ(f.calls.begins.size(), 1u);
}

TEST(GridList, EnterAcceptsAndEscapeCancels) {
  struct Case {
    Qt::Key key;
    int accept;
    QString cell;
  };
  for (const Case& c : {Case{Qt::Key_Return, 1, "edited"}, Case{Qt::Key_Escape, 0, "v3"}}) {
    Fixture f;
    ASSERT_TRUE(f.list.BeginEdit(0, 1, true));
    EXPECT_TRUE(f.editor.isVisible());
    EXPECT_EQ(f.editor.text(), "v3");
    QTest::keyClick(&f.editor, c.key);
    // Lets queued events run, so the checks hold whether the edit ends within the key press or
    // shortly after it.
    QCoreApplication::processEvents();
    EXPECT_EQ(f.calls.ends, (std::vector<int>{c.accept}));
    EXPECT_FALSE(f.list.Editing());
    EXPECT_FALSE(f.editor.isVisible());
    // On Escape the end callback still wrote "edited" into its text, and the cell must keep "v3"
    // all the same.
    EXPECT_EQ(f.list.GetItemText(0, 1), c.cell);
  }
}

TEST(GridList, KeepOpenLeavesTheEditSetUntilTheNextBegin) {
  Fixture f;
  // One scripted answer: the first end is kept open, and the second finds the list empty and
  // returns its accept flag.
  f.calls.endResults = {ui::kEditKeepOpen};
  ASSERT_TRUE(f.list.BeginEdit(0, 1, false));
  f.list.EndEdit(1);
  EXPECT_TRUE(f.list.Editing());
  EXPECT_FALSE(f.editor.isVisible());
  EXPECT_EQ(f.list.GetItemText(0, 1), "v3");
  // the next edit ends the kept one first (accepting it)
  ASSERT_TRUE(f.list.BeginEdit(1, 1, false));
  EXPECT_EQ(f.calls.ends, (std::vector<int>{1, 1}));
  EXPECT_EQ(f.list.GetItemText(0, 1), "edited");
  EXPECT_EQ(f.list.EditRow(), 1);
}

TEST(GridList, PopupFlagHoldsEveryEdit) {
  Fixture f;
  ASSERT_TRUE(f.list.BeginEdit(0, 1, false));
  f.list.popupFlag = true;
  f.list.EndEdit(1);
  QTest::keyClick(&f.editor, Qt::Key_Escape);
  QCoreApplication::processEvents();
  EXPECT_TRUE(f.list.Editing());
  EXPECT_FALSE(f.list.BeginEdit(1, 1, false));
  EXPECT_EQ(f.list.EditRow(), 0);
  EXPECT_TRUE(f.calls.ends.empty());
  // The flag has to be cleared first, since EndEdit has no effect while it is set.
  f.list.popupFlag = false;
  f.list.EndEdit(0);
  EXPECT_FALSE(f.list.Editing());
}

TEST(GridList, ComboEditorEndsOnAChoice) {
  Fixture f;
  QComboBox combo;
  combo.addItems({"a", "b"});
  // There is no end callback here, so the text stored in the cell has to come from the combo box
  // itself.
  f.list.SetValueColumnEditHandlers(2, [](QWidget**, int, int, QString*, std::intptr_t, ui::EditGrid*, int) { return 1; },
                                    nullptr, &combo);
  ASSERT_TRUE(f.list.BeginEdit(1, 2, false));
  combo.setCurrentIndex(1);
  // Changing the index from code does not emit activated, which Qt reserves for a choice by the
  // user, so the test emits it.
  emit combo.activated(1);
  QCoreApplication::processEvents();
  EXPECT_FALSE(f.list.Editing());
  EXPECT_EQ(f.list.GetItemText(1, 2), "b");
}

TEST(GridList, ShiftTabOnTheFirstCellLeavesTheGrid) {
  Fixture f;
  // The default edit serves columns 0 and 2, while column 1 keeps its own editor. The key presses
  // below therefore go to whichever editor belongs to the current column.
  f.list.defaultEdit.begin = [](QWidget**, int, int, QString*, std::intptr_t, ui::EditGrid*, int) { return 1; };
  QLineEdit other;
  f.list.defaultEdit.editor = &other;
  // A widget reports focus only while its window is active, and the last check depends on that.
  QApplication::setActiveWindow(&f.window);
  ASSERT_TRUE(f.list.BeginEdit(0, 0, false));
  // Tab moves the edit along the row
  QTest::keyClick(&other, Qt::Key_Tab);
  EXPECT_EQ(f.list.EditRow(), 0);
  EXPECT_EQ(f.list.EditColumn(), 1);
  QTest::keyClick(&f.editor, Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_EQ(f.list.EditColumn(), 0);
  QTest::keyClick(&other, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(f.before.hasFocus());
}

// A list that appends a row when Tab runs past the last cell.
class AppendingList : public CMyListCtrl {
 public:
  bool AddNewRow() override {
    // Counted before the refusal, so the test can see that a row was asked for even when none was
    // added.
    ++asked;
    if (!allow) return false;
    InsertItem(GetItemCount(), "new");
    return true;
  }
  int asked = 0;
  bool allow = true;
};

TEST(GridList, TabPastTheLastCellAsksForANewRow) {
  uitest::EnsureApp();
  AppendingList list;
  QLineEdit editor;
  list.InsertColumn(0, "A");
  list.InsertColumn(1, "B");
  list.InsertItem(0, "first");
  list.defaultEdit.begin = [](QWidget**, int, int, QString*, std::intptr_t, ui::EditGrid*, int) { return 1; };
  list.defaultEdit.editor = &editor;
  list.tabAppendsRows = true;
  list.resize(300, 200);
  list.show();
  ASSERT_TRUE(list.BeginEdit(0, 1, false));
  QTest::keyClick(&editor, Qt::Key_Tab);
  EXPECT_EQ(list.asked, 1);
  EXPECT_EQ(list.GetItemCount(), 2);
  EXPECT_EQ(list.EditRow(), 1);
  EXPECT_EQ(list.EditColumn(), 0);
  // no row added: the key is consumed and the edit has ended
  list.allow = false;
  // The first Tab moves from column 0 to column 1 of the last row; the second runs past the end,
  // asks in vain and ends the edit.
  QTest::keyClick(&editor, Qt::Key_Tab);
  QTest::keyClick(&editor, Qt::Key_Tab);
  EXPECT_EQ(list.asked, 2);
  EXPECT_FALSE(list.Editing());
}

TEST(GridList, ScrollingCancelsTheEditAndDeleteRemovesSelectedRows) {
  std::vector<QString> many;
  // 60 rows do not fit in a window 300 pixels high, so the scroll bar has room to move.
  for (int i = 0; i < 60; ++i) many.push_back(QString::number(i));
  Fixture f(many);
  ASSERT_TRUE(f.list.BeginEdit(2, 1, false));
  f.list.verticalScrollBar()->setValue(f.list.verticalScrollBar()->value() + 5);
  EXPECT_FALSE(f.list.Editing());
  EXPECT_EQ(f.calls.ends, (std::vector<int>{0}));
  f.list.deleteKeyDeletes = true;
  f.list.selectionModel()->select(f.list.model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  f.list.selectionModel()->select(f.list.model()->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  QTest::keyClick(&f.list, Qt::Key_Delete);
  EXPECT_EQ(f.list.GetItemCount(), 58);
  EXPECT_EQ(f.list.GetItemText(1, 0), "2");
  // Deleting rows 1 and 3 moves the old row 4 to place 2. If row 1 went first and index 3 were
  // then used unchanged, the old row 4 would be lost and "3" would stand here.
  EXPECT_EQ(f.list.GetItemText(2, 0), "4");
}

TEST(GridList, AutoSizeWidensOnlyTheLastColumn) {
  Fixture f;
  const int margin = 6;
  std::vector<int> natural;
  // Measured before the sizing call, as the larger of header and cell content plus the margin. The
  // cast reaches the public declaration of sizeHintForColumn in the base class; the call is
  // virtual, so the list's own version still runs.
  for (int c = 0; c < 3; ++c)
    natural.push_back(margin + std::max(f.list.Header()->ContentWidth(c), static_cast<QAbstractItemView&>(f.list).sizeHintForColumn(c)));
  EXPECT_FALSE(f.list.AutoSizeColumns(margin));
  auto* h = f.list.horizontalHeader();
  EXPECT_EQ(h->sectionSize(0), natural[0]);
  EXPECT_EQ(h->sectionSize(1), natural[1]);
  // The three narrow columns leave part of the 600 pixel window free, and the last one takes up
  // the rest, so the widths add up to the viewport's.
  EXPECT_GT(h->sectionSize(2), natural[2]);
  EXPECT_EQ(h->sectionSize(0) + h->sectionSize(1) + h->sectionSize(2), f.list.viewport()->width());
}

// Samples near the right edge at mid height, where the short left-aligned texts do not reach, so
// the pixel shows the background.
QColor CellPixel(CMyListCtrl& list, int row, int column) {
  const QRect r = list.visualRect(list.model()->index(row, column));
  const QImage img = list.viewport()->grab().toImage();
  return img.pixelColor(r.right() - 3, r.center().y());
}

TEST(GridList, ColoursOfCellRowAndColumn) {
  Fixture f;
  f.list.ColumnInfo(2).background = RGB(0, 0, 255);
  f.list.GetItemData(1)->background = RGB(0, 255, 0);
  // Cell (1, 0) now has both its own colour and its row's, which shows that the cell's wins.
  f.list.FindCellInfo(1, 0, true)->background = RGB(255, 0, 0);
  EXPECT_EQ(CellPixel(f.list, 1, 0), QColor(255, 0, 0));  // the cell's own
  EXPECT_EQ(CellPixel(f.list, 1, 1), QColor(0, 255, 0));  // the row's
  EXPECT_EQ(CellPixel(f.list, 0, 2), QColor(0, 0, 255));  // the column's
  // a colour callback overrides all, and a selected row it colours shows unselected
  f.list.SetColorCallback([](std::intptr_t, int item, int, int, COLORREF*, COLORREF* bg) {
    // The colour is written for row 2 alone. Neither that row nor column 1 has a colour of its
    // own, so yellow there can only come from this callback.
    if (item == 2) *bg = RGB(255, 255, 0);
  }, 0);
  f.list.SelectRow(2);
  EXPECT_EQ(CellPixel(f.list, 2, 1), QColor(255, 255, 0));
}

}  // namespace gridlisttest
