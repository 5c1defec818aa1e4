// The auto list on the offscreen platform: ranked multi-column sorting, the row store, the
// header's text area and filter button, the column filter dialog, colours.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <tuple>

#include "ui/list/AutoListCtrl.h"
#include "ui/list/ColorDelegate.h"
#include "ui/list/FilterDialog.h"
#include "ui/list/HeaderCtrlAuto.h"
#include "ui/tests/UiTestApp.h"

namespace autolisttest {

using ui::CListCtrlAuto;
using ui::dlgFilterDialog;

struct List {
  List(std::initializer_list<QStringList> rows, int columns = 3) {
    uitest::EnsureApp();
    list = std::make_unique<CListCtrlAuto>();
    for (int c = 0; c < columns; ++c) list->InsertColumn(c, QString("Col %1").arg(c), Qt::AlignLeft, 120);
    for (const QStringList& r : rows) list->InsertRowData(r);
    list->resize(500, 300);
    list->show();
  }
  std::vector<QString> Column(int c) const {
    std::vector<QString> v;
    for (int r = 0; r < list->GetItemCount(); ++r) v.push_back(list->GetItemText(r, c));
    return v;
  }
  void ClickText(int column) {
    auto* h = list->Header();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(column) + 10, h->height() / 2));
  }
  void ClickButton(int column) {
    auto* h = list->Header();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, h->ButtonRect(column).center());
  }
  std::unique_ptr<CListCtrlAuto> list;
};

using V = std::vector<QString>;

TEST(AutoList, RankedColumnsCycleAscendingDescendingOut) {
  List l({{"b", "2"}, {"a", "3"}, {"c", "1"}, {"a", "1"}});
  l.list->multiColumnSort = true;
  for (int c = 0; c < 3; ++c) l.list->SetColumnFormat(c, 3);
  l.list->SetColumnFormat(1, 1);
  l.ClickText(0);
  EXPECT_EQ(l.Column(0), (V{"a", "a", "b", "c"}));
  EXPECT_EQ(l.list->Column(0)->rank, 0);
  l.ClickText(1);  // ranked second: breaks the tie of the "a" rows
  EXPECT_EQ(l.Column(1), (V{"1", "3", "2", "1"}));
  l.ClickText(0);  // descending
  EXPECT_EQ(l.Column(0), (V{"c", "b", "a", "a"}));
  l.ClickText(0);  // out of the sort: column 1 alone decides, rank 0 now
  EXPECT_EQ(l.list->Column(0)->rank, -1);
  EXPECT_EQ(l.list->Column(1)->rank, 0);
  EXPECT_EQ(l.Column(1), (V{"1", "1", "2", "3"}));
  l.ClickText(1);
  l.ClickText(1);  // the last rank goes: insertion order again
  EXPECT_EQ(l.list->Column(1)->rank, -1);
  EXPECT_EQ(l.Column(0), (V{"b", "a", "c", "a"}));
  EXPECT_EQ(l.list->SortColumn(), -1);
}

TEST(AutoList, ThirdRankedColumnShowsItsNumber) {
  List l({{"b", "2", "x"}, {"a", "3", "y"}});
  l.list->multiColumnSort = true;
  for (int c = 0; c < 3; ++c) l.list->SetColumnFormat(c, 3);
  for (int c = 0; c < 3; ++c) l.ClickText(c);
  EXPECT_EQ(l.list->Column(2)->rank, 2);
  const QImage img = l.list->Header()->grab().toImage();
  // the rank number is white on green (0, 128, 0) beside the mark
  auto greenIn = [&](int column) {
    const int x0 = l.list->Header()->sectionViewportPosition(column);
    int green = 0;
    for (int x = x0; x < x0 + 120; ++x)
      for (int y = 0; y < img.height(); ++y)
        if (img.pixelColor(x, y) == QColor(0, 128, 0)) ++green;
    return green;
  };
  EXPECT_GT(greenIn(2), 0);
  EXPECT_GT(greenIn(0), 0);
  // the number itself: the box beside column 2's mark holds "3" as the header draws it
  auto* h = l.list->Header();
  const int markWidth = l.list->SortMark(true).width(), height = h->height();
  const int markLeft = h->sectionViewportPosition(2) + 120 - 4 - markWidth - markWidth / 2;
  const int top = (height - l.list->SortMark(true).height()) / 2;
  auto box = [&](const QString& number) {
    const QRect r(markLeft + markWidth, top, QFontMetrics(h->HeaderFont()).horizontalAdvance(number), markWidth);
    QImage want(r.size(), QImage::Format_ARGB32);
    want.fill(QColor(0, 128, 0));
    QPainter p(&want);
    p.setFont(h->HeaderFont());
    p.setPen(Qt::white);
    p.drawText(want.rect(), Qt::AlignCenter, number);
    p.end();
    return std::make_pair(img.copy(r).convertToFormat(QImage::Format_ARGB32), want);
  };
  const auto [got3, want3] = box("3");
  EXPECT_EQ(got3, want3);
  const auto [got2, want2] = box("2");
  EXPECT_NE(got2, want2);
  // with one sort column there are no rank numbers
  l.list->multiColumnSort = false;
  h->viewport()->update();
  const QImage single = h->grab().toImage();
  int green = 0;
  for (int x = 0; x < single.width(); ++x)
    for (int y = 0; y < single.height(); ++y) green += single.pixelColor(x, y) == QColor(0, 128, 0);
  EXPECT_EQ(green, 0);
}

TEST(AutoList, TextBufferHolds499Characters) {
  List l({{QString(600, QChar(u'x'))}});
  char16_t buffer[500];
  std::fill(std::begin(buffer), std::end(buffer), u'?');
  EXPECT_EQ(l.list->GetItemTextBuffer(0, 0, buffer), 499);
  EXPECT_EQ(buffer[498], u'x');
  EXPECT_EQ(buffer[499], u'\0');
  EXPECT_EQ(l.list->GetItemTextBuffer(0, 0, nullptr), 0);
  EXPECT_EQ(l.list->GetItemTextBuffer(5, 0, buffer), 0);  // no such row: empty
}

TEST(AutoList, DeletingRowThreeMovesTheLaterRowsUp) {
  List l({});
  for (int i = 0; i < 10; ++i) l.list->InsertItem(-1, QString("r%1").arg(i));
  EXPECT_EQ(l.list->InsertItem(11, "beyond"), 0);  // beyond the rows: refused
  EXPECT_EQ(l.list->GetItemCount(), 10);
  ASSERT_TRUE(l.list->DeleteItem(3));
  EXPECT_EQ(l.Column(0), (V{"r0", "r1", "r2", "r4", "r5", "r6", "r7", "r8", "r9"}));
  EXPECT_EQ(l.list->model()->rowCount(), 9);
}

QColor Pixel(CListCtrlAuto& list, int row, int column) {
  const QRect r = list.visualRect(list.model()->index(row, column));
  return list.viewport()->grab().toImage().pixelColor(r.right() - 3, r.center().y());
}

TEST(AutoList, CustomColoursOffDrawsNone) {
  List l({{"a", "b"}, {"c", "d"}});
  l.list->Row(0)->item.background = RGB(255, 0, 0);
  l.list->CellInfoOf(1, 1, true)->background = RGB(0, 0, 255);
  l.list->Column(2)->background = RGB(0, 255, 0);
  EXPECT_EQ(Pixel(*l.list, 0, 0), QColor(255, 0, 0));
  EXPECT_EQ(Pixel(*l.list, 1, 1), QColor(0, 0, 255));
  EXPECT_EQ(Pixel(*l.list, 1, 2), QColor(0, 255, 0));
  l.list->customColorsOff = true;
  const QColor base = l.list->palette().color(QPalette::Base);
  EXPECT_EQ(Pixel(*l.list, 0, 0), base);
  EXPECT_EQ(Pixel(*l.list, 1, 1), base);
  EXPECT_EQ(Pixel(*l.list, 1, 2), base);
}

TEST(AutoList, HeaderTextSortsAndButtonOpensTheFilter) {
  List l({{"b"}, {"c"}, {"a"}});
  l.list->SetColumnFormat(0, 3);
  l.list->SetColumnState(0, CListCtrlAuto::kFilterButton);
  int dialogs = 0;
  l.list->runFilterDialog = [&](dlgFilterDialog&) { return ++dialogs, dlgFilterDialog::kQuit; };
  l.ClickButton(0);
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(l.Column(0), (V{"b", "c", "a"}));
  EXPECT_EQ(l.list->SortColumn(), -1);
  l.ClickText(0);
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(l.Column(0), (V{"a", "b", "c"}));
}

TEST(AutoList, AltDownOpensTheCurrentColumnsFilterAndLockedWidthsStay) {
  List l({{"b", "x"}, {"a", "y"}});
  l.list->SetColumnState(1, CListCtrlAuto::kFilterButton);
  std::vector<int> columns;
  l.list->runFilterDialog = [&](dlgFilterDialog& d) {
    columns.push_back(d.Values()->count());
    return dlgFilterDialog::kQuit;
  };
  l.list->setCurrentIndex(l.list->model()->index(0, 1));
  QTest::keyClick(l.list.get(), Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(columns, (std::vector<int>{2}));
  l.list->setCurrentIndex(l.list->model()->index(0, 0));  // no button there
  QTest::keyClick(l.list.get(), Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(columns.size(), 1u);
  l.list->SetWidthsAdjustable(false);
  EXPECT_EQ(l.list->Header()->sectionResizeMode(0), QHeaderView::Fixed);
}

TEST(AutoList, CheckMarksToggleByClickAndSortUncheckedFirst) {
  List l({{"a"}, {"b"}, {"c"}});
  l.list->showCheckMarks = l.list->checkMarksClickable = true;
  for (int r = 0; r < 3; ++r) l.list->SetItemValue(r, 10 + r);
  std::vector<std::tuple<std::intptr_t, int, int>> told;
  l.list->onCheckToggled = [&](std::intptr_t v, int row, int state) { told.emplace_back(v, row, state); };
  const QRect cell = l.list->visualRect(l.list->model()->index(0, 0));
  QTest::mouseClick(l.list->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 8, cell.center().y()));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], std::make_tuple(std::intptr_t(10), 0, 1));
  EXPECT_EQ(l.list->Row(0)->item.checked, 1);
  l.list->SetColumnFormat(0, 9);
  l.list->SortByColumn(0, true);
  EXPECT_EQ(l.Column(0), (V{"b", "c", "a"}));
}

TEST(AutoList, HotRowTakesTheHotTextColours) {
  List l({{"a"}, {"b"}, {"c"}});
  l.list->hotTracking = true;
  l.list->Row(2)->item.background = RGB(200, 200, 255);
  l.list->hotBackgrounds = {RGB(200, 200, 255)};
  l.list->hotTextListed = RGB(0, 0, 128);
  l.list->hotTextOther = RGB(128, 0, 0);
  auto moveTo = [&](int row) {
    uitest::MoveMouse(l.list->viewport(), l.list->visualRect(l.list->model()->index(row, 0)).center());
  };
  moveTo(1);
  EXPECT_EQ(l.list->HotRow(), 1);
  EXPECT_EQ(l.list->ResolveColors(1, 0, false).text, QColor(128, 0, 0));
  EXPECT_FALSE(l.list->ResolveColors(0, 0, false).text.isValid());
  moveTo(2);
  EXPECT_EQ(l.list->ResolveColors(2, 0, false).text, QColor(0, 0, 128));
  EXPECT_FALSE(l.list->ResolveColors(1, 0, false).text.isValid());
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(l.list.get(), &leave);
  EXPECT_EQ(l.list->HotRow(), -1);
}

TEST(AutoList, DisabledHeaderIsButtonFaceWithGreyText) {
  List l({{"a"}});
  l.list->SetColumnState(0, CListCtrlAuto::kFilterButton);
  l.list->setEnabled(false);
  const QImage img = l.list->Header()->grab().toImage();
  const QColor face = l.list->Header()->palette().color(QPalette::Button);
  EXPECT_EQ(img.pixelColor(2, 2), face);
  // the filter button is still drawn: its frame
  const QRect b = l.list->Header()->ButtonRect(0);
  EXPECT_EQ(img.pixelColor(b.left(), b.center().y()), QColor(128, 128, 255));
}

TEST(ColumnFilter, OwnerTextsReplaceTheDialogsOwn) {
  List l({{"a"}});
  l.list->ownerText = [](int code, QString* text) {
    if (code != 1001) return false;
    *text = "Suchen";
    return true;
  };
  QString search, quit;
  l.list->runFilterDialog = [&](dlgFilterDialog& d) {
    search = d.SearchButton()->text();
    quit = d.QuitButton()->text();
    return dlgFilterDialog::kQuit;
  };
  l.list->RunFilterDialog(0, QRect(0, 0, 120, 20));
  EXPECT_EQ(search, "Suchen");
  EXPECT_EQ(quit, "Quit");
}

// Runs the filter dialog of a column with `drive` playing the user.
int RunFilter(CListCtrlAuto& list, int column, std::function<void(dlgFilterDialog&)> drive) {
  int result = 0;
  list.runFilterDialog = [&](dlgFilterDialog& d) {
    d.show();
    drive(d);
    return result = d.result();
  };
  list.RunFilterDialog(column, QRect(0, 0, 120, 20));
  return result;
}

void Choose(dlgFilterDialog& d, const QString& value, bool exact) {
  const int i = d.Values()->findText(value, Qt::MatchExactly);
  d.Values()->setCurrentIndex(i);
  emit d.Values()->activated(i);
  d.Exact()->setChecked(exact);
  d.SearchButton()->click();
}

TEST(ColumnFilter, EmptyCellsOfferAnEmptyEntryFirst) {
  for (bool exact : {true, false}) {
    List l({{"b"}, {""}, {"a"}, {""}});
    l.list->SetColumnState(0, CListCtrlAuto::kFilterButton);
    QStringList offered;
    QString count;
    RunFilter(*l.list, 0, [&](dlgFilterDialog& d) {
      for (int i = 0; i < d.Values()->count(); ++i) offered.append(d.Values()->itemText(i));
      count = d.CountLabel()->text();
      Choose(d, "", exact);
    });
    EXPECT_EQ(offered, (QStringList{"", "a", "b"}));
    EXPECT_EQ(count, "No. of items: 3");
    EXPECT_EQ(l.Column(0), exact ? V({"", ""}) : V({"b", "", "a", ""}));
    EXPECT_EQ(l.list->Column(0)->filterActive, 1);
  }
}

TEST(ColumnFilter, TextWithoutExactMatchFindsItAnywhereInAnyCase) {
  List l({{"ABC"}, {"ab"}, {"xabcx"}, {"xyz"}, {"Abc"}});
  l.list->ApplyFilter(0, "abc", false, true);
  EXPECT_EQ(l.Column(0), (V{"ABC", "xabcx", "Abc"}));
  EXPECT_EQ(l.list->RowCount(), 5);
}

TEST(ColumnFilter, ValueListOffersOnlyRowsPassingTheOtherFilters) {
  List l({{"a", "1"}, {"b", "2"}, {"a", "3"}, {"c", "4"}});
  l.list->ApplyFilter(0, "a", true, true);
  QStringList offered;
  RunFilter(*l.list, 1, [&](dlgFilterDialog& d) {
    for (int i = 0; i < d.Values()->count(); ++i) offered.append(d.Values()->itemText(i));
    Choose(d, "3", true);
  });
  EXPECT_EQ(offered, (QStringList{"1", "3"}));
  EXPECT_EQ(l.Column(1), (V{"3"}));
}

TEST(ColumnFilter, ClearingTheOnlyFilterRestoresInsertionOrder) {
  List l({{"c"}, {"a"}, {"b"}, {"a"}});
  l.list->SetColumnFormat(0, 3);
  l.list->SortByColumn(0, true);
  ASSERT_EQ(l.Column(0), (V{"a", "a", "b", "c"}));
  l.list->ApplyFilter(0, "a", true, true);
  EXPECT_EQ(l.Column(0), (V{"a", "a"}));
  bool clearShown = false;
  const int result = RunFilter(*l.list, 0, [&](dlgFilterDialog& d) {
    clearShown = d.ClearButton()->isVisible();
    d.ClearButton()->click();
  });
  EXPECT_TRUE(clearShown);
  EXPECT_EQ(result, dlgFilterDialog::kQuitClearFilter);
  EXPECT_EQ(l.Column(0), (V{"c", "a", "b", "a"}));
  EXPECT_FALSE(l.list->Column(0)->filterOn);
}

TEST(ColumnFilter, ADialogThatFailsToOpenChangesNoFilter) {
  List l({{"a"}, {"b"}});
  l.list->ApplyFilter(0, "a", true, true);
  l.list->runFilterDialog = [](dlgFilterDialog&) { return -1; };
  l.list->RunFilterDialog(0, QRect(0, 0, 120, 20));
  EXPECT_TRUE(l.list->Column(0)->filterOn);
  EXPECT_EQ(l.Column(0), (V{"a"}));
}

TEST(ColumnFilter, AClickOutsideClosesItButNotWhileTheListIsOpen) {
  List l({{"a"}, {"b"}});
  bool openAfterFirst = false, openAfterSecond = true;
  RunFilter(*l.list, 0, [&](dlgFilterDialog& d) {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.Values()->showPopup();
    // through the window system, as a real click reaches the open pop-ups
    const QPoint outside(300, 200);
    QTest::mouseClick(l.list->windowHandle(), Qt::LeftButton, {}, outside);
    QCoreApplication::processEvents();
    openAfterFirst = d.isVisible();
    QTest::qWait(600);  // not a double click
    QTest::mouseClick(l.list->windowHandle(), Qt::LeftButton, {}, outside - QPoint(20, 20));
    QCoreApplication::processEvents();
    openAfterSecond = d.isVisible();
  });
  EXPECT_TRUE(openAfterFirst);
  EXPECT_FALSE(openAfterSecond);
  EXPECT_FALSE(l.list->Column(0)->filterOn);
}

TEST(AutoList, DoubleClickStartsAnEditByMouse) {
  List l({{"a", "b"}});
  QLineEdit editor;
  std::vector<int> flags;
  l.list->Column(1)->edit.begin = [&](QWidget**, int, int, QString*, std::intptr_t, ui::EditGrid*, int f) {
    flags.push_back(f);
    return 1;
  };
  l.list->Column(1)->edit.editor = &editor;
  const QRect cell = l.list->visualRect(l.list->model()->index(0, 1));
  QTest::mouseClick(l.list->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_TRUE(flags.empty());  // a single click starts nothing
  QTest::mouseDClick(l.list->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(flags, (std::vector<int>{ui::kEditFlagsByMouse}));
  EXPECT_TRUE(l.list->Editing());
}

}  // namespace autolisttest
