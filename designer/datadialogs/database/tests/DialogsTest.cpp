// The connection dialog, the database message box and the table viewer with its label
// preview, on labels whose database is a data-source alias (DsBridge over the SQLite ODBC
// driver); values are compared with the sqlite3 tool's output.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "designer/datadialogs/database/ConnectionDialog.h"
#include "designer/datadialogs/database/DbMessageBox.h"
#include "designer/datadialogs/database/InternalDB.h"
#include "designer/datadialogs/database/TableViewer.h"
#include "designer/datadialogs/database/tests/AliasFixture.h"
#include "designer/datadialogs/tests/DialogFixture.h"
#include "engine/label/model/Label.h"
#include "platform/ini/Profile.h"
#include "platform/text/Codepage.h"
#include "testsupport/TextConvert.h"
#include "engine/core/language/EngineTextIds.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/OvnSheet.h"

namespace {

using namespace testsupport::text;
using designer::CInternalDB;
using ui::Control;

std::u16string folderForMaker;

std::unique_ptr<CRecordSet> MakeForTest(CLabel* l, tagLABEL_DATA* d) {
  return std::make_unique<CInternalDB>(l, d, folderForMaker);
}

struct Aliases {
  Aliases() {
    dbtest::MakeOrders(store);
    store.WriteAlias("Orders", "Orders.[Id],Orders.[Name]", "", "Orders");
    store.WriteAlias("Counted", "Orders.[Id],Orders.[Name],Orders.[Qty]", "", "Orders", ",,NoLabels");
    store.WriteAlias("Big", "Big.[Id],Big.[Name]", "", "Big");
    folderForMaker = store.Folder();
    CLabel::SetRecordSetMaker(&MakeForTest);
    label = std::make_unique<CLabel>(nullptr, nullptr, nullptr, nullptr);
    CLabel::SetRecordSetMaker(nullptr);
    db = dynamic_cast<CInternalDB*>(&label->Records());
  }
  void Bind(const char16_t* alias) {
    label->PutOdbcConnectionNameIntoLabel(alias, nullptr);
    ASSERT_NE(label->Db_OpenConnection(alias), 0);
  }
  dialogtest::Designer d;
  dbtest::AliasStore store;
  std::unique_ptr<CLabel> label;
  CInternalDB* db = nullptr;
};

struct Connection : Aliases {
  Connection() : dialog(*d.host, *label, *db, [this] { ++panes; }) { dialog.show(); }
  QComboBox* List() { return Control<QComboBox>(&dialog, designer::CDlgOdbcConnection::kAliases); }
  QComboBox* Columns() { return Control<QComboBox>(&dialog, designer::CDlgOdbcConnection::kColumns); }
  void Choose(const QString& name) { List()->setCurrentIndex(List()->findText(name, Qt::MatchExactly)); }
  void Ok() { Control<QPushButton>(&dialog, ui::kIdOk)->click(); }
  int panes = 0;
  designer::CDlgOdbcConnection dialog;
};

TEST(ConnectionDialog, ALabelWithoutServerNamesGetsTheStandardOnesOnOk) {
  Connection c;
  c.Choose("Orders");
  c.Ok();
  EXPECT_EQ(c.dialog.result(), QDialog::Accepted);
  char16_t server[16] = {}, topic[16] = {}, alias[101] = {};
  c.label->GetExternalDbConnectionNamesFromLabel(server, topic, nullptr);
  EXPECT_EQ(U8(server), "LABELSERVER");
  EXPECT_EQ(U8(topic), "LABELDATA");
  c.label->GetOdbcConnectionNameFromLabel(alias, nullptr);
  EXPECT_EQ(U8(alias), "Orders");
  EXPECT_EQ(c.panes, 1);
}

TEST(ConnectionDialog, TheEmptyEntryRemovesTheBindingAndDisablesEditAndDelete) {
  Aliases a;
  a.Bind(u"Orders");
  designer::CDlgOdbcConnection dialog(*a.d.host, *a.label, *a.db, [] {});
  dialog.show();
  auto* list = Control<QComboBox>(&dialog, designer::CDlgOdbcConnection::kAliases);
  EXPECT_EQ(list->currentText(), "Orders");
  list->setCurrentIndex(list->findText("", Qt::MatchExactly));
  EXPECT_FALSE(Control<QPushButton>(&dialog, designer::CDlgOdbcConnection::kEdit)->isEnabled());
  EXPECT_FALSE(Control<QPushButton>(&dialog, designer::CDlgOdbcConnection::kDelete)->isEnabled());
  Control<QPushButton>(&dialog, ui::kIdOk)->click();
  char16_t alias[101] = {};
  a.label->GetOdbcConnectionNameFromLabel(alias, nullptr);
  EXPECT_EQ(U8(alias), "");
  // and the alias it named is no longer open for the panes and the print
  EXPECT_EQ(a.db->Connected(), 0);
  EXPECT_EQ(a.label->Db_GetNoRecords(), 0);
}

TEST(ConnectionDialog, TheNumberOfLabelsColumnIsChosenAndMovedOnOk) {
  Aliases a;
  a.Bind(u"Counted");
  designer::CDlgOdbcConnection dialog(*a.d.host, *a.label, *a.db, [] {});
  dialog.show();
  auto* columns = Control<QComboBox>(&dialog, designer::CDlgOdbcConnection::kColumns);
  ASSERT_TRUE(columns->isVisible());
  EXPECT_EQ(columns->currentText(), "3");
  EXPECT_EQ(columns->count(), 3);
  columns->setCurrentIndex(0);
  Control<QPushButton>(&dialog, ui::kIdOk)->click();
  EXPECT_EQ(a.db->GetNoLabelColumn(), 0);
  EXPECT_EQ(a.db->Connected(), 1);
  const std::string ini = (a.store.folder.path() / "dsbridge.ini").string();
  EXPECT_EQ(plat::ini::Get(ini, "Counted", "Columns").rfind("Orders.[Qty]", 0), 0u) << plat::ini::Get(ini, "Counted", "Columns");
}

TEST(ConnectionDialog, DeleteAsksAndNoKeepsTheAlias) {
  Connection c;
  c.Choose("Orders");
  const std::string answers = std::getenv("OVN_AUTO_ANSWER");
  unsetenv("OVN_AUTO_ANSWER");
  bool asked = false;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* box = qobject_cast<QMessageBox*>(w)) {
        asked = box->text().contains("Orders");
        box->button(QMessageBox::No)->click();
      }
    }
  });
  Control<QPushButton>(&c.dialog, designer::CDlgOdbcConnection::kDelete)->click();
  setenv("OVN_AUTO_ANSWER", answers.c_str(), 1);
  EXPECT_TRUE(asked);
  const auto names = c.db->AliasNames();
  EXPECT_NE(std::find(names.begin(), names.end(), u"Orders"), names.end());
  EXPECT_EQ(c.panes, 0);
}

TEST(ConnectionDialog, TheListIsSortedSoAnExactNameComesBeforeLongerOnes) {
  Aliases a;
  a.store.WriteAlias("order", "Orders.[Id],Orders.[Name]", "", "Orders");  // stored after "Orders"
  a.label->PutOdbcConnectionNameIntoLabel(u"Order", nullptr);
  designer::CDlgOdbcConnection dialog(*a.d.host, *a.label, *a.db, [] {});
  auto* list = Control<QComboBox>(&dialog, designer::CDlgOdbcConnection::kAliases);
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
  EXPECT_EQ(items, (QStringList{"", "Big", "Counted", "order", "Orders"}));
  EXPECT_EQ(list->currentText(), "order");
}

TEST(ConnectionDialog, AStoredAliasThatIsGoneOpensWithoutSelection) {
  Aliases a;
  a.label->PutOdbcConnectionNameIntoLabel(u"Vanished", nullptr);
  designer::CDlgOdbcConnection dialog(*a.d.host, *a.label, *a.db, [] {});
  dialog.show();
  EXPECT_EQ(Control<QComboBox>(&dialog, designer::CDlgOdbcConnection::kAliases)->currentIndex(), -1);
  EXPECT_FALSE(Control<QComboBox>(&dialog, designer::CDlgOdbcConnection::kColumns)->isVisible());
  EXPECT_FALSE(Control<QWidget>(&dialog, designer::CDlgOdbcConnection::kColumnLabel)->isVisible());
}

TEST(ConnectionDialog, CancelLeavesTheLabelBoundAsBefore) {
  Aliases a;
  a.Bind(u"Orders");
  ASSERT_EQ(a.label->Db_GetNoRecords(), 25);
  ASSERT_TRUE(a.db->ReadGivenRecord(6));
  const long long fetched = a.db->RowsFetched();
  designer::CDlgOdbcConnection dialog(*a.d.host, *a.label, *a.db, [] {});
  dialog.show();
  EXPECT_EQ(a.db->RowsFetched(), fetched);  // the open alias is not read again
  EXPECT_EQ(a.db->GetCurRecord(), 6);
  auto* list = Control<QComboBox>(&dialog, designer::CDlgOdbcConnection::kAliases);
  list->setCurrentIndex(list->findText("Big", Qt::MatchExactly));
  EXPECT_EQ(a.label->Db_GetNoRecords(), 601);  // the choice opens the alias at once
  list->setCurrentIndex(list->findText("Orders", Qt::MatchExactly));
  Control<QPushButton>(&dialog, ui::kIdCancel)->click();
  EXPECT_EQ(U8(a.db->AliasName()), "Orders");
  EXPECT_EQ(a.label->Db_OkConnected(), 1);
  EXPECT_EQ(a.label->Db_GetNoRecords(), 25);
  EXPECT_EQ(a.db->GetCurRecord(), 6);  // and at the record it was at
  char16_t alias[101] = {};
  a.label->GetOdbcConnectionNameFromLabel(alias, nullptr);
  EXPECT_EQ(U8(alias), "Orders");
}

TEST(DatabaseMessageBox, StartsCheckedWithNothingStoredAndShowsAStoredValue) {
  dialogtest::Designer d;
  const std::string file = plat::Utf16ToUtf8(d.state->settingsFile);
  plat::ini::DeleteKey(file, "DataErrors", "ShowMoreDataErrors");
  const std::string answers = std::getenv("OVN_AUTO_ANSWER");
  unsetenv("OVN_AUTO_ANSWER");  // the box itself, not its record
  struct Case {
    const char* stored;
    bool checked;
  };
  for (const Case& c : {Case{nullptr, true}, Case{"0", false}, Case{"1", true}}) {
    SCOPED_TRACE(c.stored ? c.stored : "none");
    if (c.stored) plat::ini::Set(file, "DataErrors", "ShowMoreDataErrors", c.stored);
    bool seen = false, checked = false;
    QString message;
    QTimer::singleShot(0, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = dynamic_cast<designer::CDbMessageBox*>(w)) {
          seen = true;
          checked = Control<QCheckBox>(box, designer::CDbMessageBox::kShowMore)->isChecked();
          message = Control<QLabel>(box, designer::CDbMessageBox::kMessage)->text();
          box->accept();
        }
      }
    });
    const int more = designer::ShowDatabaseError(*d.host, d.state->settingsFile, u"Database", u"Column gone", nullptr);
    EXPECT_TRUE(seen);
    EXPECT_EQ(checked, c.checked);
    EXPECT_EQ(message, "Column gone");
    EXPECT_EQ(more, c.checked ? 1 : 0);
    // the state closed with is stored
    EXPECT_EQ(plat::ini::GetInt(file, "DataErrors", "ShowMoreDataErrors", -1), c.checked ? 1 : 0);
  }
  setenv("OVN_AUTO_ANSWER", answers.c_str(), 1);
}

// ---- the table viewer ----

void Settle(designer::CDlgViewDbData& v) {
  for (int i = 0; i < 10000 && v.Busy(); ++i) QApplication::processEvents();
}

TEST(TableViewer, SixHundredRowsFirstAndTheRestAfterTheFirstPaint) {
  Aliases a;
  a.Bind(u"Big");
  designer::CDlgViewDbData v(*a.d.host, *a.label);
  v.Prepare();
  EXPECT_EQ(v.RowsRead(), 600);
  EXPECT_TRUE(v.Busy());
  v.show();
  Settle(v);
  EXPECT_EQ(v.RowsRead(), 601);
  EXPECT_EQ(Control<QLabel>(&v, designer::CDlgViewDbData::kCount)->text(), "601");
  const auto rows = a.store.Rows("SELECT Id, Name FROM Big");
  ASSERT_EQ(rows.size(), 601u);
  EXPECT_EQ(v.Model().Rows().back().values[1].toStdString(), rows.back()[1]);
}

TEST(TableViewer, ASearchFindsTheRowAndKeepsItsRecordNumber) {
  Aliases a;
  a.Bind(u"Orders");
  designer::CDlgViewDbData v(*a.d.host, *a.label);
  v.Prepare();
  EXPECT_EQ(v.Model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Id");
  EXPECT_EQ(v.Model().headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Name");
  EXPECT_EQ(Control<QLabel>(&v, designer::CDlgViewDbData::kTableName)->text(), "Orders");
  v.Search("ab");
  ASSERT_EQ(v.Filter().rowCount(), 1);
  EXPECT_EQ(v.Filter().index(0, 0).data().toInt(), 13);
  EXPECT_EQ(v.Filter().index(0, 2).data().toString().toStdString(), a.store.Rows("SELECT Name FROM Orders WHERE Id = 13")[0][0]);
  EXPECT_EQ(v.Filter().index(0, 2).data().toString(), "xAB");
  v.Search("");
  EXPECT_EQ(v.Filter().rowCount(), 25);
}

TEST(TableViewer, TheNumberOfLabelsColumnTimesTheQuantity) {
  Aliases a;
  a.Bind(u"Counted");
  designer::CDlgViewDbData v(*a.d.host, *a.label);
  v.selection = 1;
  v.quantityMode = 0;
  v.jobQuantity = 2;
  v.Prepare();
  // Id 2 holds 3 in the number-of-labels column
  auto& rows = v.Model().Rows();
  ASSERT_EQ(a.store.Rows("SELECT Qty FROM Orders WHERE Id = 2")[0][0], "3");
  v.Model().setData(v.Model().index(1, 0), Qt::Checked, Qt::CheckStateRole);
  EXPECT_EQ(v.LabelsOf(rows[1]), 6);
  EXPECT_EQ(v.Total(), 6);
  const QString button = Control<QPushButton>(&v, designer::CDlgViewDbData::kMove)->text();
  EXPECT_EQ(button, QString::fromStdU16String(a.d.host->Text(engtext::IDSR_PRINT)) + "    (6 " +
                        QString::fromStdU16String(a.d.host->Text(engtext::IDS_MANYLABELS)) + ")");
  // unchecking every row leaves nothing to print
  Control<QPushButton>(&v, designer::CDlgViewDbData::kUncheckAll)->click();
  EXPECT_EQ(v.Total(), 0);
  EXPECT_FALSE(Control<QPushButton>(&v, designer::CDlgViewDbData::kMove)->isEnabled());
}

// The viewer over "Orders" for choosing records, each with the quantity typed for it.
struct TypedQuantities : Aliases {
  TypedQuantities() {
    Bind(u"Orders");
    viewer = std::make_unique<designer::CDlgViewDbData>(*d.host, *label);
    viewer->selection = 1;
    viewer->quantityMode = 2;
    viewer->jobQuantity = 1;
    viewer->Prepare();
  }
  std::unique_ptr<designer::CDlgViewDbData> viewer;
};

TEST(TableViewer, TheTotalFollowsEachCheckAndCountsOnlyShownRows) {
  TypedQuantities a;
  designer::CDlgViewDbData& v = *a.viewer;
  auto& m = v.Model();
  for (int r : {0, 12}) {
    m.setData(m.index(r, 1), "3", Qt::EditRole);
    m.setData(m.index(r, 0), Qt::Checked, Qt::CheckStateRole);
  }
  EXPECT_EQ(v.Total(), 6);
  m.setData(m.index(0, 1), "5", Qt::EditRole);
  EXPECT_EQ(v.Total(), 8);
  v.Search("ab");  // only record 13 ("xAB") is shown
  ASSERT_EQ(v.Filter().rowCount(), 1);
  EXPECT_EQ(v.Total(), 3);
  m.setData(m.index(0, 1), "7", Qt::EditRole);  // a row not shown adds nothing
  EXPECT_EQ(v.Total(), 3);
  m.setData(m.index(12, 0), Qt::Unchecked, Qt::CheckStateRole);
  EXPECT_EQ(v.Total(), 0);
  v.Search("");
  EXPECT_EQ(v.Total(), 7);
}

TEST(TableViewer, QuantityModeThreeGivesEveryCheckedRecordTheJobsQuantity) {
  Aliases a;
  a.Bind(u"Orders");
  designer::CDlgViewDbData v(*a.d.host, *a.label);
  v.selection = 1;
  v.quantityMode = 3;
  v.jobQuantity = 5;
  v.Prepare();
  v.Model().setData(v.Model().index(3, 0), Qt::Checked, Qt::CheckStateRole);
  v.Model().setData(v.Model().index(7, 0), Qt::Checked, Qt::CheckStateRole);
  v.OnMoveToSelected();
  ASSERT_EQ(v.result.size(), 2u);
  EXPECT_EQ(v.result[0].record, 3);
  EXPECT_EQ(v.result[0].quantity, 5);
  EXPECT_EQ(v.result[1].record, 7);
  EXPECT_EQ(v.result[1].quantity, 5);
}

TEST(TableViewer, TypedQuantitiesOutliveASearchAndThePreviewStepsThroughTheChoice) {
  TypedQuantities a;
  designer::CDlgViewDbData& v = *a.viewer;
  auto& m = v.Model();
  m.setData(m.index(12, 1), "4", Qt::EditRole);  // record 13, "xAB"
  v.Search("ab");
  ASSERT_EQ(v.Filter().rowCount(), 1);
  EXPECT_EQ(v.Filter().index(0, 1).data().toString(), "4");
  v.Search("");
  EXPECT_EQ(m.index(12, 1).data().toString(), "4");
  // a cell without a number the print job takes prints no label, and the total says so
  for (const char* typed : {"x", "12abc", "-3", "2000000"}) {
    SCOPED_TRACE(typed);
    m.setData(m.index(1, 1), typed, Qt::EditRole);
    m.setData(m.index(1, 0), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(v.Total(), 0);
    EXPECT_FALSE(Control<QPushButton>(&v, designer::CDlgViewDbData::kMove)->isEnabled());
  }
  m.setData(m.index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
  m.setData(m.index(0, 1), "2", Qt::EditRole);
  for (int r : {0, 5, 12}) m.setData(m.index(r, 0), Qt::Checked, Qt::CheckStateRole);
  EXPECT_EQ(v.Total(), 2 + 1 + 4);
  std::vector<int> previewed;
  Control<QCheckBox>(&v, designer::CDlgViewDbData::kPreview)->setChecked(true);
  v.preview = [&](const std::vector<tagDBRECORD>& chosen) {
    designer::CDlgDbLabelPreview p(*a.d.host, *a.label, chosen);
    p.show();
    for (int step = 0; step < 3; ++step) {
      previewed.push_back(a.label->Db_GetCurRecord());
      EXPECT_FALSE(p.Picture().isNull());
      p.Step(1071);
    }
    return true;
  };
  v.OnMoveToSelected();
  EXPECT_EQ(v.result.size(), 3u);
  int labels = 0;
  for (const auto& r : v.result) labels += r.quantity;
  EXPECT_EQ(labels, 7);
  // the preview went through each chosen record once and stopped at the last
  EXPECT_EQ(previewed, (std::vector<int>{0, 5, 12}));
}

}  // namespace
