// The variables grid edited in place under real clicks and keys: which cells open an editor,
// what the edit box refuses, the drop-down, and that every ending edit reaches the dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QImage>
#include <QTest>

#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "PrinterDrivers/svcconsole/PanelSession.h"
#include "PrinterDrivers/svcconsole/PanelVariablesDialog.h"
#include "PrinterDrivers/svcconsole/tests/SvcConsoleLink.h"
#include "platform/event/Beep.h"
#include "ui/list/ComboListCtrl.h"

namespace {

// Counts the warning sounds for as long as it lives.
class Beeps {
 public:
  Beeps() {
    plat::SetBeepSound([this](UINT) { ++count; });
  }
  ~Beeps() { plat::SetBeepSound({}); }
  int count = 0;
};

void Click(ui::CComboListCtrl* grid, int row, int column, Qt::KeyboardModifiers keys = Qt::NoModifier) {
  const QRect cell = grid->visualRect(grid->model()->index(row, column));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, keys, cell.center());
}

class SvcConsoleGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureDialogTestApp();
    link.model.variables = {{"Lot", "A7"}, {"Shift", "2"}, {"Line", "B"}};
    dialog = std::make_unique<svc::PanelVariablesDialog>(nullptr, session);
    ASSERT_TRUE(dialog->Start());
    dialog->show();
    grid = dialog->Grid();
    ASSERT_EQ(grid->GetItemCount(), 3);
  }
  // Lets the queued ends of edits and their notices run.
  static void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  svctest::SteppingTicks ticks;
  svctest::ModelLink link;
  svc::PanelSession session{link.Channel(), {}, {}, {}};
  std::unique_ptr<svc::PanelVariablesDialog> dialog;
  ui::CComboListCtrl* grid = nullptr;
};

TEST_F(SvcConsoleGrid, WhichClicksOpenAnEditor) {
  Click(grid, 1, 0);
  EXPECT_FALSE(grid->Editing()) << "the number column is read-only";
  EXPECT_EQ(grid->currentIndex().row(), 1) << "the click still selects";
  Click(grid, 2, 1, Qt::ControlModifier);
  EXPECT_FALSE(grid->Editing()) << "Ctrl only selects";
  EXPECT_TRUE(grid->selectionModel()->isRowSelected(2, {}));
  const QRect last = grid->visualRect(grid->model()->index(2, 1));
  grid->clearSelection();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 20));
  EXPECT_FALSE(grid->Editing());
  EXPECT_TRUE(grid->selectionModel()->selectedRows().isEmpty()) << "beside every cell nothing changes";
  Click(grid, 0, 1);
  ASSERT_TRUE(grid->Editing());
  EXPECT_EQ(grid->Editor(), grid->InPlaceEdit());
  EXPECT_EQ(grid->InPlaceEdit()->text(), QStringLiteral("Lot"));
  EXPECT_EQ(grid->InPlaceEdit()->maxLength(), 13);
  EXPECT_FALSE(dialog->Modified());
}

// The number cells: white on dark blue in the selected row, on a light grey elsewhere; the
// other cells keep the window's colours.
TEST_F(SvcConsoleGrid, NumberCellsStandApart) {
  grid->SelectRow(1);
  QApplication::processEvents();
  const QImage shot = grid->viewport()->grab().toImage();
  auto pixel = [&](int row, int column) {
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    return shot.pixelColor(cell.left() + 2, cell.center().y());  // beside the text
  };
  // the style may lay its own faint selection frame over a selected cell
  auto near = [](const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 && std::abs(a.blue() - b.blue()) < 24;
  };
  EXPECT_EQ(pixel(0, 0), QColor(232, 232, 208));
  EXPECT_TRUE(near(pixel(1, 0), QColor(0, 0, 128))) << pixel(1, 0).name().toStdString();
  EXPECT_FALSE(near(pixel(1, 0), grid->palette().color(QPalette::Highlight)));
  EXPECT_EQ(pixel(2, 0), QColor(232, 232, 208));
  EXPECT_EQ(pixel(0, 1), grid->palette().color(QPalette::Base));
}

// The edit box: a typed "{" beeps and changes nothing while Backspace works; a paste holding
// one refused character pastes nothing; Enter stores the text and tells the dialog.
TEST_F(SvcConsoleGrid, TheEditRefusesBracketsAndEnterStores) {
  Beeps beeps;
  Click(grid, 1, 2);
  ASSERT_TRUE(grid->Editing());
  auto* edit = grid->InPlaceEdit();
  QTest::keyClick(edit, Qt::Key_End);
  QTest::keyClicks(edit, "{");
  EXPECT_EQ(beeps.count, 1);
  EXPECT_EQ(edit->text(), QStringLiteral("2"));
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(edit->text(), QString());
  QApplication::clipboard()->setText(QStringLiteral("a}b"));
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit->text(), QString()) << "nothing of a paste with a refused character";
  EXPECT_EQ(beeps.count, 2);
  QApplication::clipboard()->setText(QStringLiteral("x y"));
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit->text(), QStringLiteral("x y"));
  QTest::keyClick(edit, Qt::Key_Return);
  Settle();
  EXPECT_FALSE(grid->Editing());
  EXPECT_EQ(grid->GetItemText(1, 2), QStringLiteral("x y"));
  EXPECT_TRUE(dialog->Modified());
}

TEST_F(SvcConsoleGrid, EscapeRestoresTheCellAndStillTellsTheDialog) {
  Click(grid, 0, 1);
  ASSERT_TRUE(grid->Editing());
  grid->InPlaceEdit()->setText(QStringLiteral("Other"));
  QTest::keyClick(grid->InPlaceEdit(), Qt::Key_Escape);
  Settle();
  EXPECT_FALSE(grid->Editing());
  EXPECT_EQ(grid->GetItemText(0, 1), QStringLiteral("Lot"));
  EXPECT_TRUE(dialog->Modified()) << "the dialog heard of the edit";
}

// A drop-down column: no editor over a column narrower than 10 pixels; otherwise the
// entries the owner gives, the first one that begins with the cell's text chosen.
TEST(SvcConsoleComboGrid, DropDownNeedsRoomAndStartsAtTheCellsText) {
  EnsureDialogTestApp();
  ui::CComboListCtrl grid;
  grid.InsertColumn(0, QStringLiteral("A"));
  grid.InsertColumn(1, QStringLiteral("B"));
  grid.InsertColumn(2, QStringLiteral("C"));  // the last column fills what is left
  grid.SetComboColumn(1);
  int asked = 0;
  grid.entriesOf = [&](int column) {
    ++asked;
    EXPECT_EQ(column, 1);
    return QStringList{QStringLiteral("100"), QStringLiteral("250"), QStringLiteral("300")};
  };
  std::vector<QString> told;
  grid.onEdited = [&](int, int, const QString& text) { told.push_back(text); };
  const int row = grid.InsertItem(0, QStringLiteral("x"));
  grid.SetItemText(row, 1, QStringLiteral("2"));
  grid.horizontalHeader()->setMinimumSectionSize(1);
  grid.resize(300, 200);
  grid.show();
  struct Case {
    int width;
    bool opens;
  } cases[] = {{9, false}, {10, true}, {80, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    grid.setColumnWidth(1, c.width);
    ASSERT_EQ(grid.columnWidth(1), c.width);
    Click(&grid, 0, 1);
    EXPECT_EQ(grid.Editing(), c.opens);
    if (!c.opens) continue;
    EXPECT_EQ(grid.Editor(), grid.InPlaceCombo());
    EXPECT_EQ(grid.InPlaceCombo()->currentText(), QStringLiteral("250"));
    grid.InPlaceCombo()->setCurrentIndex(2);
    QTest::keyClick(grid.InPlaceCombo(), Qt::Key_Return);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    EXPECT_FALSE(grid.Editing());
    EXPECT_EQ(grid.GetItemText(0, 1), QStringLiteral("300"));
    grid.SetItemText(0, 1, QStringLiteral("2"));
  }
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(told, (std::vector<QString>{QStringLiteral("300"), QStringLiteral("300")}));
}

}  // namespace
