// The grid list's header: locked widths, the buttons reported at their release, and the
// tooltip over the buttons with its one-second delay.
#include <gtest/gtest.h>

#include <QTest>

#include "ui/list/HeaderCtrlEx.h"
#include "ui/list/MyListCtrl.h"
#include "ui/tests/UiTestApp.h"

namespace headertest {

struct HeaderFixture {
  HeaderFixture() {
    uitest::EnsureApp();
    list = std::make_unique<ui::CMyListCtrl>();
    for (int c = 0; c < 3; ++c) list->InsertColumn(c, QString("Column %1").arg(c), Qt::AlignLeft, 120);
    for (int r = 0; r < 3; ++r) list->SetItemText(list->InsertItem(r, QString::number(3 - r)), 1, "x");
    list->ColumnInfo(0).sortFlags = ui::kSortToggles;
    list->ColumnInfo(0).compareKind = 1;
    header = list->Header();
    header->SetOwnerPaint(true);
    header->SetColumnButton(0, true);
    header->SetColumnButton(1, true);
    header->ShowButtons(true, 20, 16, 16);
    header->SetButtonTip("Choose");
    list->resize(500, 200);
    list->show();
  }
  QPoint ButtonCentre(int column) const { return header->ButtonRect(column).center(); }
  QPoint TextArea(int column) const { return QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2); }
  std::unique_ptr<ui::CMyListCtrl> list;
  ui::CHeaderCtrlEx* header = nullptr;
};

TEST(GridHeader, LockedWidthsIgnoreDividerDrags) {
  HeaderFixture f;
  QWidget* vp = f.header->viewport();
  const QPoint divider(f.header->sectionViewportPosition(1) - 1, f.header->height() / 2);
  // unlocked, the platform's header offers the sizing cursor there (the check can see it)
  uitest::MoveMouse(vp, divider);
  EXPECT_EQ(vp->cursor().shape(), Qt::SplitHCursor);
  uitest::MoveMouse(vp, QPoint(divider.x() + 40, divider.y()));
  f.header->SetLockWidths(true);
  uitest::MoveMouse(vp, divider);
  EXPECT_NE(vp->cursor().shape(), Qt::SplitHCursor);
  QTest::mousePress(vp, Qt::LeftButton, {}, divider);
  uitest::MoveMouse(vp, divider + QPoint(60, 0), Qt::LeftButton);
  QTest::mouseRelease(vp, Qt::LeftButton, {}, divider + QPoint(60, 0));
  EXPECT_EQ(f.header->sectionSize(0), 120);
  EXPECT_NE(vp->cursor().shape(), Qt::SplitHCursor);
}

TEST(GridHeader, ButtonReportsOnceAtReleaseAndDoesNotSort) {
  HeaderFixture f;
  std::vector<std::pair<int, QRect>> told;
  f.header->onButton = [&](int column, QRect cell) { told.emplace_back(column, cell); };
  QWidget* vp = f.header->viewport();
  QTest::mousePress(vp, Qt::LeftButton, {}, f.ButtonCentre(0));
  EXPECT_TRUE(told.empty());
  QTest::mouseRelease(vp, Qt::LeftButton, {}, f.ButtonCentre(0));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].first, 0);
  const QPoint origin = f.header->mapTo(f.list.get(), QPoint(0, 0));
  EXPECT_EQ(told[0].second, QRect(origin + QPoint(1, 1), QSize(120, f.header->height())));
  EXPECT_EQ(f.list->SortColumn(), -1);
  EXPECT_EQ(f.list->GetItemText(0, 0), "3");
  // the text area sorts
  QTest::mouseClick(vp, Qt::LeftButton, {}, f.TextArea(0));
  EXPECT_EQ(f.list->SortColumn(), 0);
  EXPECT_EQ(f.list->GetItemText(0, 0), "1");
  EXPECT_EQ(told.size(), 1u);
}

TEST(GridHeader, AltDownReachesTheButtonFromTheKeyboard) {
  HeaderFixture f;
  std::vector<int> told;
  f.header->onButton = [&](int column, QRect) { told.push_back(column); };
  f.list->setCurrentIndex(f.list->model()->index(0, 1));
  QTest::keyClick(f.list.get(), Qt::Key_Down, Qt::AltModifier);
  f.list->setCurrentIndex(f.list->model()->index(0, 2));  // no button
  QTest::keyClick(f.list.get(), Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(told, (std::vector<int>{1}));
}

TEST(GridHeader, TooltipAfterASecondAtOnceOnTheNextButtonHiddenOffThem) {
  HeaderFixture f;
  QWidget* vp = f.header->viewport();
  uitest::MoveMouse(vp, f.ButtonCentre(0));
  EXPECT_FALSE(f.header->Tip().isVisible());
  QTest::qWait(400);
  EXPECT_FALSE(f.header->Tip().isVisible());
  QTest::qWait(900);
  EXPECT_TRUE(f.header->Tip().isVisible());
  EXPECT_EQ(f.header->Tip().TipText(), "Choose");
  uitest::MoveMouse(vp, f.TextArea(1));
  EXPECT_FALSE(f.header->Tip().isVisible());
  // onto a button, then straight on to the next one before the second is over
  uitest::MoveMouse(vp, f.ButtonCentre(0));
  EXPECT_FALSE(f.header->Tip().isVisible());
  uitest::MoveMouse(vp, f.ButtonCentre(1));
  EXPECT_TRUE(f.header->Tip().isVisible());
  uitest::MoveMouse(vp, f.TextArea(2));
  EXPECT_FALSE(f.header->Tip().isVisible());
}

TEST(GridHeader, OwnerPaintDrawsButtonsAndSortMark) {
  HeaderFixture f;
  QPixmap up(9, 9), down(9, 9);
  up.fill(QColor(0, 200, 0));
  down.fill(QColor(200, 0, 0));
  f.header->SetSortMarks(true, up, down);
  f.header->normalBack = QColor(250, 250, 250);
  f.list->SortByColumn(0, true);
  f.header->SetSelectedColumn(2);
  const QImage img = f.header->grab().toImage();
  // the selected column (2) has no button: its mark sits at the cell's right edge
  const int right = f.header->sectionViewportPosition(2) + 120;
  EXPECT_EQ(img.pixelColor(right - 9 + 4, f.header->height() / 2 + 1), QColor(0, 200, 0));
  // a button box is framed (outer bottom-right line 0x404040 when raised)
  const QRect b = f.header->ButtonRect(0);
  EXPECT_EQ(img.pixelColor(b.right(), b.center().y()), QColor(0x40, 0x40, 0x40));
}

}  // namespace headertest
