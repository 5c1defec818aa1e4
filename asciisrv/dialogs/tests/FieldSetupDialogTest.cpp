// The field set-up on the offscreen platform with the shipped English texts, over an
// orders file written by Python: renames carried into composite commands, names from the
// header line, the sample and Show Label Data with the first line skipped, one row per
// special kind, deleting a composite, and "FieldSetup" as configparser reads it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <QTimer>

#include "asciisrv/core/AsciiTexts.h"
#include "asciisrv/core/FieldSetupRules.h"
#include "asciisrv/core/tests/OrderFile.h"
#include "asciisrv/dialogs/FieldSetupDialog.h"
#include "asciisrv/dialogs/tests/DialogTestSupport.h"
#include "ui/list/AutoListCtrl.h"
#include "ui/tests/UiTestApp.h"

using namespace asciisrv;
using asciitest::U8;

namespace {

struct Fields {
  asciitest::English english;
  asciitest::OrderFile orders{6};
  ServerSetup setup;
  std::filesystem::path setupFile = orders.dir / "asciisrv.dqz";
  std::unique_ptr<FieldSetupDialog> dialog;
  Fields() {
    uitest::EnsureApp();
    setup.file = orders.setup;
    setup.file.fields[0].name = u"Weight";
    setup.file.fields.push_back(FieldSetup{u"Net", FieldKind::Composite, 0, u"%{Weight} kg"});
    setup.file.fields.push_back(FieldSetup{u"Low", FieldKind::Composite, 0, u"%{weight}"});
    setup.file.fields.push_back(FieldSetup{u"Twice", FieldKind::Composite, 0, u"%{Qty}<*>%[2]"});
  }
  FieldSetupDialog& Open() {
    dialog = std::make_unique<FieldSetupDialog>(setup, asciitest::W(setupFile), english.Source());
    return *dialog;
  }
  std::string Command(int row) const { return U8(dialog->Composites()->GetItemText(row, 2).toStdU16String()); }
  void Rename(int row, const char* name) {
    ui::CListCtrlAuto* grid = dialog->Fields();
    ASSERT_TRUE(grid->BeginEdit(row, 1, false));
    dialog->NameEditor()->setText(QString::fromUtf8(name));
    grid->EndEdit(1);
    QCoreApplication::processEvents();
  }
  std::vector<std::string> KindsOffered(int row) {
    std::vector<std::string> out;
    ui::CListCtrlAuto* grid = dialog->Fields();
    EXPECT_TRUE(grid->BeginEdit(row, 2, false));
    for (int i = 0; i < dialog->KindEditor()->count(); ++i)
      out.push_back(dialog->KindEditor()->itemText(i).toStdString());
    grid->EndEdit(0);
    return out;
  }
  std::string T(int id) { return U8(english.Source()(id)); }
};

TEST(AsciiFieldSetupDialog, ARenameFollowsIntoCommandsThatNameItExactly) {
  Fields s;
  FieldSetupDialog& d = s.Open();
  s.Rename(0, "Netto");
  EXPECT_EQ(s.Command(0), "%{Netto} kg");
  EXPECT_EQ(s.Command(1), "%{weight}");
  EXPECT_EQ(d.FileData()->Column(0)->header.toStdString(), "Netto");
  s.Rename(0, "Weight");
  EXPECT_EQ(s.Command(0), "%{Weight} kg");
  // an empty name is refused, with the reason; the old one stays
  s.Rename(0, "");
  EXPECT_EQ(d.Fields()->GetItemText(0, 1).toStdString(), "Weight");
  EXPECT_EQ(U8(d.Fields()->toolTip().toStdU16String()), s.T(asciitext::IDS_NAMENEEDED));
}

TEST(AsciiFieldSetupDialog, NamesFromTheHeaderLineLeaveTheCommandsAlone) {
  Fields s;
  FieldSetupDialog& d = s.Open();
  d.NamesFromFirstLine()->click();
  std::vector<std::string> names;
  for (int r = 0; r < d.Fields()->RowCount(); ++r) names.push_back(d.Fields()->GetItemText(r, 1).toStdString());
  EXPECT_EQ(names, (std::vector<std::string>{"Name", "Price", "Qty"}));
  EXPECT_EQ(s.Command(0), "%{Weight} kg");
}

TEST(AsciiFieldSetupDialog, WithTheFirstLineSkippedTheSampleIsTheSecondAndTheHeaderShowsNoLabelData) {
  Fields s;
  s.setup.file.skipFirstLine = 1;
  FieldSetupDialog& d = s.Open();
  ASSERT_EQ(d.Sample().size(), 3u);
  EXPECT_EQ(U8(d.Sample()[0]), s.orders.python[0][0]);  // the first record after the header
  d.FileData()->selectRow(0);
  EXPECT_FALSE(d.ShowLabelData()->isEnabled());
  d.FileData()->selectRow(1);
  EXPECT_TRUE(d.ShowLabelData()->isEnabled());
  d.SkipFirstLine()->setChecked(false);
  d.FileData()->selectRow(0);
  EXPECT_TRUE(d.ShowLabelData()->isEnabled());
}

TEST(AsciiFieldSetupDialog, TheLabelDataViewShowsEveryFieldsValueForTheRecord) {
  Fields s;
  FieldSetupDialog& d = s.Open();
  d.FileData()->selectRow(3);  // record 2 after the header: its quantity is 3
  ASSERT_EQ(s.orders.python[2][2], "3");
  std::vector<std::pair<std::string, std::string>> shown;
  QTimer::singleShot(0, [&] {
    auto* view = dynamic_cast<LabelDataView*>(QApplication::activeModalWidget());
    ASSERT_NE(view, nullptr);
    for (int r = 0; r < view->List()->RowCount(); ++r)
      shown.emplace_back(U8(view->List()->GetItemText(r, 0).toStdU16String()),
                         U8(view->List()->GetItemText(r, 1).toStdU16String()));
    view->accept();
  });
  d.ShowLabelData()->click();
  const auto& rec = s.orders.python[2];
  EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{{"Weight", rec[0]},
                                                                     {"Price", rec[1]},
                                                                     {"Qty", "3"},
                                                                     {"Net", rec[0] + " kg"},
                                                                     {"Low", rec[0]},  // looked up in any letter case
                                                                     {"Twice", "6"}}));
}

TEST(AsciiFieldSetupDialog, ASpecialKindIsOfferedOnlyWhereItIsOrWhereNoneHasIt) {
  Fields s;
  s.Open();
  const std::string noLabels = s.T(asciitext::IDS_FIELDTYP_NOLABELS);
  const std::vector<std::string> other = s.KindsOffered(0), own = s.KindsOffered(2);
  EXPECT_EQ(std::count(other.begin(), other.end(), noLabels), 0);
  EXPECT_EQ(std::count(own.begin(), own.end(), noLabels), 1);
  EXPECT_EQ(other.front(), s.T(asciitext::IDS_FIELDTYP_DATA));
}

TEST(AsciiFieldSetupDialog, DeletingACompositeKeepsTheOthersNumbersAndOkWritesTheFields) {
  Fields s;
  FieldSetupDialog& d = s.Open();
  EXPECT_FALSE(d.DeleteComposite()->isEnabled());
  d.Composites()->selectRow(1);
  ASSERT_TRUE(d.DeleteComposite()->isEnabled());
  d.DeleteComposite()->click();
  ASSERT_EQ(d.Composites()->RowCount(), 2);
  EXPECT_EQ(d.Composites()->GetItemText(0, 0).toStdString(), "1");
  EXPECT_EQ(d.Composites()->GetItemText(1, 0).toStdString(), "3");
  // a kind text that names no kind is stored as data
  d.Fields()->SetItemText(2, 2, "no such kind");
  d.OkButton()->click();
  ASSERT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(s.setup.file.fields[2].kind, FieldKind::Data);
  EXPECT_EQ(s.setup.file.dataFieldCount, 3);
  ASSERT_EQ(s.setup.file.fields.size(), 5u);
  EXPECT_EQ(U8(s.setup.file.fields[4].name), "Twice");
  const auto keys = asciitest::ReadIni(s.setupFile);
  EXPECT_EQ(keys.at("FileSetup/NoFields"), "5");
  EXPECT_NE(keys.at("Fields/Field5").find("Twice"), std::string::npos) << keys.at("Fields/Field5");
}

// Enter in a name goes on to the next row as Tab does; in the last row's kind it ends the edit.
TEST(AsciiFieldSetupDialog, EnterMovesOnExceptInTheLastRowsKind) {
  Fields s;
  FieldSetupDialog& d = s.Open();
  ui::CListCtrlAuto* grid = d.Fields();
  auto enter = [](QWidget* editor) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &key);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  };
  ASSERT_TRUE(grid->BeginEdit(0, 1, false));
  QCoreApplication::processEvents();
  enter(d.NameEditor());
  EXPECT_TRUE(grid->Editing());
  EXPECT_GT(std::make_pair(grid->EditRow(), grid->EditColumn()), std::make_pair(0, 1));
  grid->EndEdit(0);
  ASSERT_TRUE(grid->BeginEdit(2, 2, false));
  QCoreApplication::processEvents();
  d.KindEditor()->setCurrentIndex(0);
  enter(d.KindEditor());
  EXPECT_FALSE(grid->Editing());
  EXPECT_EQ(U8(grid->GetItemText(2, 2).toStdU16String()), s.T(asciitext::IDS_FIELDTYP_DATA));
}

// An edit under way ends, its text stored, when the mouse is released over the dialog, when
// the current row of the grid moves to another row and when a row of another list is chosen.
TEST(AsciiFieldSetupDialog, AnOpenEditEndsOnAReleaseOverTheDialogAndOnAnotherRow) {
  Fields s;
  FieldSetupDialog& d = s.Open();
  ui::CListCtrlAuto* grid = d.Fields();
  const struct {
    const char* how;
    std::function<void()> act;
  } ways[] = {
      {"released over the dialog", [&] { QTest::mouseClick(&d, Qt::LeftButton, {}, QPoint(2, 2)); }},
      {"another row of the grid", [&] { grid->setCurrentIndex(grid->model()->index(2, 1)); }},
      {"a row of the file data", [&] { d.FileData()->selectRow(1); }},
  };
  int n = 0;
  for (const auto& w : ways) {
    SCOPED_TRACE(w.how);
    const QString name = QStringLiteral("Renamed%1").arg(++n);
    grid->setCurrentIndex(grid->model()->index(1, 1));
    ASSERT_TRUE(grid->BeginEdit(1, 1, false));
    d.NameEditor()->setText(name);
    // the edit's own start moves nothing
    QCoreApplication::processEvents();
    ASSERT_TRUE(grid->Editing());
    w.act();
    QCoreApplication::processEvents();
    EXPECT_FALSE(grid->Editing());
    EXPECT_EQ(grid->GetItemText(1, 1), name);
  }
}

}  // namespace
