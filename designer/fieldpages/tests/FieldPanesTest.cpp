// The field list and field status panes offscreen over a real start-up and real label
// windows: item numbering and names, a chosen item selecting its field, Delete cutting,
// the edit lock, the status rows a field asks for, and a typed position that moves the
// field and goes back with Undo.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include "designer/datadialogs/DialogHost.h"
#include "designer/fieldpages/FieldListIcons.h"
#include "designer/fieldpages/FieldListPane.h"
#include "engine/fields/FldSingleLineText.h"
#include "designer/fieldpages/FieldPanes.h"
#include "designer/fieldpages/FieldStatusPane.h"
#include "designer/labeldialogs/FieldStatusList.h"
#include "designer/shell/CommandIds.h"
#include "designer/shell/FieldCommands.h"
#include "designer/shell/LabelDocument.h"
#include "designer/shell/LabelDocuments.h"
#include "designer/shell/LabelView.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/tests/DesignerWindows.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/undo/UndoRedo.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/Label.h"
#include "engine/printing/stores/PrinterConfig.h"
#include "engine/printing/stores/Printers.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "platform/file/FileIO.h"
#include "testsupport/TestPaths.h"
#include "ui/list/MyListCtrl.h"
#include "ui/tests/UiTestApp.h"

namespace {

using designer::CFieldListView;
using designer::CFieldStatusView;
using designer::COVNDoc;

struct PaneFixture : designertest::DesignerWindows {
  PaneFixture() {
    Start();
    host = std::make_unique<designer::DialogHost>(*state);
    panes = designer::InstallFieldPanes(*docs, *host);
    frame->resize(900, 700);
    frame->show();
    doc = docs->NewDocument();
  }
  ~PaneFixture() override { Stop(); }
  CField* Add(const std::u16string& name, RECT box = RECT{50, 50, 300, 120}) {
    CField* f = doc->Label()->GetNewFieldFromType(kFieldText);
    f->SetFieldName(name.c_str());
    f->Record().box = box;
    doc->Label()->AddFieldEx(f, 0, 0);
    return f;
  }
  QString Item(int position) const { return panes.list->Tree()->topLevelItem(position - 1)->text(0); }

  std::unique_ptr<designer::DialogHost> host;
  designer::FieldPanes panes;
  COVNDoc* doc = nullptr;
};

TEST_F(PaneFixture, ItemsAreNumberedFromTheLastFieldAndPadded) {
  for (int i = 1; i <= 120; ++i) Add(u"F" + plat::WideFromPath(std::to_string(i)));
  Add(u"@hidden");
  panes.list->UpdateFieldTree(doc->Label());
  ASSERT_EQ(panes.list->Tree()->topLevelItemCount(), 121);
  EXPECT_EQ(Item(1), "    1: ");  // the last field, its name left out
  EXPECT_EQ(Item(2), "    2: F120");
  EXPECT_EQ(Item(9), "    9: F113");
  EXPECT_EQ(Item(10), "  10: F112");
  EXPECT_EQ(Item(99), "  99: F23");
  EXPECT_EQ(Item(100), "100: F22");
  EXPECT_EQ(Item(121), "121: F1");
  const std::u16string chars = u"_\\|~^";
  EXPECT_EQ(CFieldListView::ItemText(5, u"^price", chars), "    5: ");
}

TEST_F(PaneFixture, AChosenItemSelectsItsFieldAndDeleteCuts) {
  CField* a = Add(u"A");
  CField* b = Add(u"B", RECT{50, 200, 300, 260});
  panes.list->UpdateFieldTree(doc->Label());
  EXPECT_FALSE(panes.status->ListShown());
  int position = 0;
  QTreeWidgetItem* itemA = panes.list->FindFieldItem(a, &position);
  ASSERT_NE(itemA, nullptr);
  EXPECT_EQ(position, 2);
  itemA->setSelected(true);
  EXPECT_TRUE(a->IsFieldSelected());
  EXPECT_FALSE(b->IsFieldSelected());
  EXPECT_TRUE(panes.status->ListShown());
  EXPECT_EQ(panes.status->Dialog()->RowValue(0), "A");
  int cuts = 0;
  frame->SetHandler(designer::cmd::kCut, [&] { ++cuts; });
  frame->StateChanged();
  panes.list->Tree()->setCurrentItem(itemA);
  QTest::keyClick(panes.list->Tree(), Qt::Key_Delete);
  EXPECT_EQ(cuts, 1);
}

TEST_F(PaneFixture, UnderTheEditLockADoubleClickOnlyMarksTheItem) {
  CField* a = Add(u"A");
  panes.list->UpdateFieldTree(doc->Label());
  state->editLock = true;
  QTreeWidgetItem* item = panes.list->FindFieldItem(a);
  emit panes.list->Tree()->itemDoubleClicked(item, 0);
  EXPECT_FALSE(a->IsFieldSelected());
  state->editLock = false;
}

TEST_F(PaneFixture, TheInfoTipNamesPrintingDataSourceAndLock) {
  CField* a = Add(u"A");
  panes.list->UpdateFieldTree(doc->Label());
  auto text = [this](int n) { return QString::fromStdU16String(state->language->Text(n)); };
  const QString tip = panes.list->FindFieldItem(a)->toolTip(0);
  const QString tail = " - " + text(engtext::IDS_MAGSTRIPE_ENABLED) + " - " + text(engtext::IDS_FLDFIXED);
  EXPECT_TRUE(tip.endsWith(tail)) << tip.toStdString();
  a->SetLocked(1);
  panes.list->UpdateFieldItem(a);
  EXPECT_TRUE(panes.list->FindFieldItem(a)->toolTip(0).endsWith(tail + " - " + text(engtext::IDS_LOCKED)));
}

// Each item shows the field's kind, its data source, its lock and whether it prints, side by
// side; every mark can be told from the others.
TEST_F(PaneFixture, ItemsShowKindSourceLockAndPrintingSideBySide) {
  namespace icons = designer::fieldicons;
  CField* a = Add(u"A");
  a->SetLocked(1);
  a->SetPrePrinted(1);
  static_cast<CFldSingleLineText*>(a)->Text().dataSource = kDataDatabase2;
  panes.list->UpdateFieldTree(doc->Label());
  const QImage shown = panes.list->FindFieldItem(a)->icon(0).pixmap(QSize(icons::kCompositeWidth, icons::kIconSize))
                           .toImage()
                           .convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), QSize(icons::kCompositeWidth, icons::kIconSize));
  const QImage parts[4] = {icons::KindIcon(a->GetFieldListBitmapID()), icons::SourceIcon(4), icons::LockIcon(true),
                           icons::PrintIcon(false)};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shown.copy(icons::kIconX[i], 0, icons::kIconSize, icons::kIconSize), parts[i].convertToFormat(QImage::Format_RGB32));
  }
  EXPECT_NE(icons::LockIcon(true), icons::LockIcon(false));
  EXPECT_NE(icons::PrintIcon(true), icons::PrintIcon(false));
  for (int x = 0; x < 5; ++x)
    for (int y = x + 1; y < 5; ++y) EXPECT_NE(icons::SourceIcon(x), icons::SourceIcon(y)) << x << " " << y;
  for (int x = 0; x <= 17; ++x)
    for (int y = x + 1; y <= 17; ++y)
      if (!(x == 5 && y == 6)) { EXPECT_NE(icons::KindIcon(x), icons::KindIcon(y)) << x << " " << y; }
}

TEST_F(PaneFixture, TheStatusListKeepsTheRowsAFieldAsksFor) {
  CFieldStatusView& s = *panes.status;
  s.ResetStatusList();
  EXPECT_FALSE(s.ListShown());
  EXPECT_EQ(s.RowCount(), 12);
  EXPECT_EQ(s.Dialog()->List()->GetItemCount(), 12);
  s.SetStatusItem(20, u"", u"x", true);
  EXPECT_EQ(s.RowCount(), 12);
  s.SetStatusItem(14, u"Extra", u"v", true);
  EXPECT_EQ(s.RowCount(), 15);
  EXPECT_TRUE(s.ListShown());
  EXPECT_TRUE(s.Dialog()->RowEditable(14));
  s.SetStatusItem(1000000, u"Far", u"v", true);  // beyond the bound: nothing
  EXPECT_EQ(s.RowCount(), 15);
  s.SetStatusItem(11, u"Font", u"::00Arial", false);
  EXPECT_EQ(s.Dialog()->RowValue(11), "Arial");
  state->editLock = true;
  s.SetStatusItem(3, u"X", u"5.0", true);
  EXPECT_FALSE(s.Dialog()->RowEditable(3));
  state->editLock = false;
}

TEST_F(PaneFixture, ATypedPositionMovesTheFieldAndUndoPutsItBack) {
  CField* a = Add(u"A");
  panes.list->UpdateFieldTree(doc->Label());
  panes.list->FindFieldItem(a)->setSelected(true);
  ASSERT_TRUE(panes.status->Dialog()->RowEditable(designer::CDlgDisplayFieldStatus::kRowX));
  // in the unit the settings choose
  const bool metric = host->IsMetric();
  panes.status->Dialog()->ApplyValue(designer::CDlgDisplayFieldStatus::kRowX, metric ? "20.0" : "2.00");
  EXPECT_EQ(a->Record().box.left, metric ? 200 : 508);
  EXPECT_TRUE(doc->IsModified());
  doc->Label()->UndoRedo().Undo();
  CField* back = doc->Label()->FindFieldFromName(u"A");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Record().box.left, 50);
}


// A viewport point of the active view over a point of the label.
QPoint ViewportPoint(designer::COVNView& view, POINT at) {
  QPoint p(0, 0);
  const QSize size = view.viewport()->size();
  while (p.x() < size.width() && view.ViewToLabel(p).x < at.x) p.rx()++;
  while (p.y() < size.height() && view.ViewToLabel(p).y < at.y) p.ry()++;
  return p;
}

// Fields chosen with the mouse in the view: the list marks the chosen field and the status
// pane shows its own name and its real size, never the rows of the field before it.
TEST_F(PaneFixture, TheListAndTheStatusFollowTheFieldsClickedInTheView) {
  CField* text = Add(u"Title", RECT{100, 100, 400, 180});
  CField* box = doc->Label()->GetNewFieldFromType(kFieldRectangle);
  box->SetFieldName(u"Frame");
  box->Record().box = RECT{100, 300, 500, 450};
  doc->Label()->AddFieldEx(box, 0, 0);
  doc->Label()->ClearSelection();
  panes.list->UpdateFieldTree(doc->Label());
  designer::COVNView& view = *doc->View();
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
  const bool metric = host->IsMetric();
  struct Click {
    CField* field;  // null: the empty label
    POINT at;
    const char* name;
    const char* width;
    const char* height;
  };
  const Click clicks[] = {
      {box, POINT{300, 375}, "Frame", metric ? "40.0" : "1.57", metric ? "15.0" : "0.59"},
      {text, POINT{250, 140}, "Title", nullptr, nullptr},
      {box, POINT{300, 440}, "Frame", metric ? "40.0" : "1.57", metric ? "15.0" : "0.59"},
      {nullptr, POINT{700, 700}, nullptr, nullptr, nullptr},
      {text, POINT{250, 140}, "Title", nullptr, nullptr},
  };
  for (const Click& c : clicks) {
    SCOPED_TRACE(c.name ? c.name : "nothing");
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, ViewportPoint(view, c.at));
    QApplication::processEvents();
    const auto selected = panes.list->Tree()->selectedItems();
    if (!c.field) {
      EXPECT_TRUE(selected.isEmpty());
      EXPECT_EQ(panes.status->Dialog()->RowValue(0), "");
      continue;
    }
    ASSERT_TRUE(c.field->IsFieldSelected());
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.front(), panes.list->FindFieldItem(c.field));
    EXPECT_EQ(panes.status->Dialog()->RowValue(0).toStdString(), c.name);
    if (c.width) {
      EXPECT_EQ(panes.status->Dialog()->RowValue(designer::CDlgDisplayFieldStatus::kRowWidth).toStdString(), c.width);
      EXPECT_EQ(panes.status->Dialog()->RowValue(designer::CDlgDisplayFieldStatus::kRowHeight).toStdString(), c.height);
      EXPECT_TRUE(panes.status->Dialog()->RowEditable(designer::CDlgDisplayFieldStatus::kRowWidth));
    }
    for (int row = 0; row < panes.status->RowCount(); ++row)
      EXPECT_FALSE(panes.status->Dialog()->RowValue(row).startsWith("-"))
          << row << " " << panes.status->Dialog()->RowValue(row).toStdString();
  }
  // Delete in the view: the deleted field's rows go with it
  new designer::FieldCommands(*docs);  // the documents own it
  view.setFocus();
  QTest::keyClick(&view, Qt::Key_Delete);
  QApplication::processEvents();
  EXPECT_EQ(panes.list->Tree()->topLevelItemCount(), 1);
  EXPECT_TRUE(panes.list->Tree()->selectedItems().isEmpty());
  EXPECT_EQ(panes.status->Dialog()->RowValue(0).toStdString(), "");
  EXPECT_FALSE(panes.status->ListShown());
}


// A field dragged with the mouse past the label's edge is named in the status bar until it
// is back inside; nothing asks the user anything meanwhile.
TEST_F(PaneFixture, AFieldDraggedPastTheEdgeIsNamedInTheStatusBarUntilItIsBack) {
  CLabel& label = *doc->Label();
  const int w = label.Record().width, h = label.Record().height;
  ASSERT_GT(w, 400);
  CField* price = Add(u"Price", RECT{100, 100, 300, 160});
  label.ClearSelection();
  designer::COVNView& view = *doc->View();
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
  QLabel* edge = frame->StatusPane(designer::CMainFrame::kStatusEdge);
  ASSERT_NE(edge, nullptr);
  view.LabelChanged();
  EXPECT_FALSE(edge->isVisible());
  auto drag = [&](POINT from, POINT to) {
    const QPoint a = ViewportPoint(view, from), b = ViewportPoint(view, to);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, a);
    for (int step = 1; step <= 4; ++step) {
      const QPoint p = a + (b - a) * step / 4;
      QMouseEvent move(QEvent::MouseMove, p, view.viewport()->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, {});
      QApplication::sendEvent(view.viewport(), &move);
    }
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, b);
    QApplication::processEvents();
  };
  // its right half past the right edge
  drag(POINT{200, 130}, POINT{w - 20, 130});
  ASSERT_GT(price->Record().box.right, w);
  EXPECT_TRUE(edge->isVisible());
  EXPECT_TRUE(edge->text().endsWith(": Price")) << edge->text().toStdString();
  EXPECT_FALSE(edge->text().startsWith("IDS")) << edge->text().toStdString();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // back inside
  view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
  drag(POINT{price->Record().box.left + 20, 130}, POINT{price->Record().box.left - 300, 130});
  ASSERT_LE(price->Record().box.right, w);
  EXPECT_FALSE(edge->isVisible());
}

}  // namespace

// The alignment row names the field's alignment in a word.
// The rows after the alignment (printer-embedded and data source) show with their captions
// for a field of fixed data.
TEST_F(PaneFixture, TheEmbeddedAndSourceRowsShowWithTheirCaptions) {
  CField* a = Add(u"A");
  CFieldStatusView& s = *panes.status;
  a->UpdateCommonProperties();
  ASSERT_GE(s.RowCount(), 14);
  const auto* list = s.Dialog()->List();
  const std::pair<int, int> rows[] = {{12, engtext::IDS_STATUS_TXEMBEDDED}, {13, engtext::IDS_STATUS_TXDATATYPE}};
  for (const auto& [row, caption] : rows) {
    EXPECT_FALSE(host->QText(caption).isEmpty()) << row;
    EXPECT_EQ(list->GetItemText(row, 0), host->QText(caption)) << row;
  }
  EXPECT_EQ(s.Dialog()->RowValue(12), host->QText(engtext::IDS_PRINTEREMBEDDED_NO));
  EXPECT_TRUE(s.Dialog()->RowValue(13).startsWith(host->QText(engtext::IDS_FLDFIXED)))
      << s.Dialog()->RowValue(13).toStdString();
}

TEST_F(PaneFixture, TheAlignmentRowNamesTheAlignment) {
  CField* a = Add(u"A");
  CFieldStatusView& s = *panes.status;
  const std::pair<int, const char*> alignments[] = {{0, "Left"}, {1, "Center"}, {2, "Right"}};
  for (const auto& [alignment, word] : alignments) {
    a->UpdateCommonAlign(1, alignment);
    EXPECT_EQ(s.Dialog()->RowValue(10), word) << alignment;
  }
}
