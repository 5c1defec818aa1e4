// The database dialogs in a real main window: a label bound to a data-source alias, its
// columns in the database pane, a column dropped on the label view binding a field, record
// moves changing the field on the view, and a print job whose records are chosen in the
// table viewer, printed through the ZPL driver to a printer on loopback.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <regex>

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/database/DatabaseDialogs.h"
#include "designer/datadialogs/database/DatabasePane.h"
#include "designer/datadialogs/database/TableViewer.h"
#include "designer/datadialogs/database/tests/AliasFixture.h"
#include "designer/fieldpages/FieldListPane.h"
#include "designer/fieldpages/FieldPanes.h"
#include "designer/shell/CommandIds.h"
#include "designer/shell/DesignerStartup.h"
#include "designer/shell/LabelDocuments.h"
#include "designer/shell/LabelFileKind.h"
#include "designer/shell/LabelView.h"
#include "designer/shell/LabelViewDrop.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/WindowProfile.h"
#include "designer/shell/tests/DesignerInstallation.h"
#include "engine/fields/FldMultiLineText.h"
#include "engine/fields/FldText.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "engine/printing/stores/PrinterConfig.h"
#include "engine/printing/stores/Printers.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "platform/file/FileIO.h"
#include "testsupport/TestPaths.h"
#include "testsupport/zpl/ZplFormats.h"
#include "testsupport/zpl/ZplPrinterPeer.h"
#include "ui/tests/UiTestApp.h"

namespace {

struct Window {
  // `data` changes the table before the label opens it; the alias takes the columns under
  // the names.
  explicit Window(const std::function<void(dbtest::AliasStore&)>& data = {},
                  const std::string& columns = "[Orders].[Id],[Orders].[Name]", const std::string& names = "x,y") {
    uitest::EnsureApp();
    dbtest::MakeOrders(store);
    if (data) data(store);
    store.WriteAlias("XY", columns, "", "[Orders]", "", names);
    inst.SetSetting("DsBridgePath=\r\n", "DsBridgePath=" + store.folder.path().string() + "\r\n");
    state = inst.State();
    EXPECT_TRUE(designer::RunStartup(*state));
    state->workspace.WS_SetDllPath(plat::WideFromPath(testsupport::BinDir()).c_str());
    clsPrinterConfig* p = PrintersOf(state->workspace)->GetPrinterByIndex(0, 1);
    p->SetIndex(0);
    p->SetDriverName(u"DrvZpl");
    p->SetPort(plat::Utf8ToUtf16(printer.PortName()).c_str());
    frame = std::make_unique<designer::CMainFrame>(*state, profile);
    docs = new designer::LabelDocuments(*frame, *state, profile);
    host = std::make_unique<designer::DialogHost>(*state);
    dialogs = std::make_unique<designer::DatabaseDialogs>(*frame, *docs, *host);
    frame->show();
    doc = docs->NewDocument();
    label = doc->Label();
    label->Record().width = 600;
    label->Record().height = 400;
    label->NewLabelSizeExEx(1, 0, 0);
    label->PutOdbcConnectionNameIntoLabel(u"XY", nullptr);
    dialogs->UpdatePanes(label);
  }
  ~Window() {
    dialogs.reset();
    delete docs;
    frame.reset();
    designer::RunShutdown(*state);
  }
  CFldText* Bound() {
    for (CField* f = label->FieldList().FldGetFirstField(); f; f = label->FieldList().FldGetNextField(f))
      if (auto* t = dynamic_cast<CFldText*>(f); t && t->Text().dataSource == kDataDatabase) return t;
    return nullptr;
  }
  std::string Shown() {
    CFldText* f = Bound();
    return f ? plat::Utf16ToUtf8(f->Text().content) : "(no field)";
  }

  testsupport::ZplPrinterPeer printer;
  dbtest::AliasStore store;
  designertest::Installation inst;
  std::unique_ptr<designer::DesignerStartup> state;
  designer::WindowProfile profile{QString::fromStdString((inst.tmp / "Orvane7.ini").string()), "/opt/ovn/OVN"};
  std::unique_ptr<designer::CMainFrame> frame;
  designer::LabelDocuments* docs = nullptr;
  std::unique_ptr<designer::DialogHost> host;
  std::unique_ptr<designer::DatabaseDialogs> dialogs;
  designer::COVNDoc* doc = nullptr;
  CLabel* label = nullptr;
};

TEST(DatabaseWindow, ADroppedColumnBindsAFieldAndRecordMovesChangeItOnTheView) {
  Window w;
  ASSERT_TRUE(w.dialogs->AliasRecords());
  designer::CDatabaseView& pane = w.dialogs->Pane();
  QTreeWidgetItem* heading = pane.DatabaseHeading();
  ASSERT_NE(heading, nullptr);
  ASSERT_EQ(heading->childCount(), 2);
  EXPECT_EQ(heading->child(1)->text(0), "y");
  EXPECT_EQ(pane.RecordBar()->RecordText()->text(), "1 / 25");

  std::unique_ptr<QMimeData> drag(pane.DragData(heading->child(1)));
  ASSERT_TRUE(designer::DropDatabaseName(*w.doc->View(), POINT{100, 100}, drag->text().toStdU16String()));
  CFldText* field = w.Bound();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->Text().databaseNumber, 2);
  EXPECT_EQ(plat::Utf16ToUtf8(field->Text().dataName), "y");
  EXPECT_EQ(w.Shown(), w.store.Rows("SELECT Name FROM Orders WHERE Id = 1")[0][0]);
  w.frame->Execute(designer::cmd::kNextRecord);
  EXPECT_EQ(w.Shown(), w.store.Rows("SELECT Name FROM Orders WHERE Id = 2")[0][0]);
  EXPECT_EQ(pane.RecordBar()->RecordText()->text(), "2 / 25");
  pane.OnLastRecord();
  EXPECT_EQ(w.Shown(), w.store.Rows("SELECT Name FROM Orders WHERE Id = 25")[0][0]);
  EXPECT_EQ(pane.RecordBar()->RecordText()->text(), "25 / 25");
}

// A column value beyond 16K, read for a dropped column through the label's record set over
// the SQLite ODBC driver under the alias: the call the drop uses gives it whole, where a
// 16K buffer would have cut it.
TEST(DatabaseWindow, ALongColumnValueIsReadWholeForADroppedColumn) {
  Window w([](dbtest::AliasStore& store) {
    store.Sql("UPDATE Orders SET Name = replace(hex(zeroblob(10000)), '00', 'xy') WHERE Id = 1;");
  });
  ASSERT_EQ(w.store.Rows("SELECT length(Name) FROM Orders WHERE Id = 1")[0][0], "20000");
  std::u16string value;
  ASSERT_EQ(w.label->Db_GetTextData(u"y", value), 1);
  EXPECT_EQ(value.size(), 20000u);
  EXPECT_TRUE(plat::Utf16ToUtf8(value) == w.store.Rows("SELECT Name FROM Orders WHERE Id = 1")[0][0]);
  EXPECT_EQ(w.label->Db_GetTextData(u"nothing", value), 0);
  // the drop makes its field from that value
  ASSERT_TRUE(designer::NewFieldFromColumn(*w.doc->View(), designer::kColumnMultiLine, 2, u"y", POINT{100, 100}));
  bool made = false;
  for (CField* f = w.label->FieldList().FldGetFirstField(); f; f = w.label->FieldList().FldGetNextField(f))
    made = made || dynamic_cast<CFldMultiLineText*>(f) != nullptr;
  EXPECT_TRUE(made);
}

// A picture column of the label's own database offers only the picture field in the menu
// of a dropped column; a text column offers all four kinds.
TEST(DatabaseWindow, APictureColumnOffersOnlyThePictureField) {
  Window w([](dbtest::AliasStore& store) {
    store.Sql("ALTER TABLE Orders ADD COLUMN Pic BLOB; UPDATE Orders SET Pic = x'00FF10';");
  }, "[Orders].[Id],[Orders].[Name],[Orders].[Pic]", "x,y,p");
  ASSERT_TRUE(w.dialogs->AliasRecords());
  ASSERT_EQ(w.label->Db_CheckIfBinaryData(u"p"), 1);
  std::vector<QStringList> offered;
  designer::SetColumnMenuChoice([&](QMenu& menu, QPoint) {
    QStringList items;
    for (QAction* a : menu.actions()) items << QString::number(a->data().toInt()) + (a->isEnabled() ? "" : "-");
    offered.push_back(items);
    return 0;  // nothing chosen: nothing made
  });
  for (const char16_t* column : {u"p", u"y"}) designer::ShowDatabaseColumnMenu(*w.doc->View(), QPoint(40, 40), 2, column);
  // the first database's columns are never pictures for this check
  designer::ShowDatabaseColumnMenu(*w.doc->View(), QPoint(40, 40), 1, u"p");
  designer::SetColumnMenuChoice(nullptr);
  const std::vector<QStringList> want = {
      {"160-", "165-", "161-", "162"}, {"160", "165", "161", "162"}, {"160", "165", "161", "162"}};
  EXPECT_EQ(offered, want);
  EXPECT_EQ(w.label->FieldList().GetCount(), 0u);
}

TEST(DatabaseWindow, RecordsChosenInTheViewerPrintTheirLabels) {
  Window w;
  std::unique_ptr<QMimeData> drag(w.dialogs->Pane().DragData(w.dialogs->Pane().DatabaseHeading()->child(1)));
  ASSERT_TRUE(designer::DropDatabaseName(*w.doc->View(), POINT{100, 100}, drag->text().toStdU16String()));
  // the print dialog's choice: records chosen in the viewer, a number typed for each
  tagPRINT_JOB& job = w.label->Data().job;
  job.databaseMode = 2;
  job.recordSource = 2;
  job.quantity = 1;
  bool chose = false;
  QTimer::singleShot(0, [&] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* v = dynamic_cast<designer::CDlgViewDbData*>(top);
      if (!v || !v->isVisible()) continue;
      auto& m = v->Model();
      const std::pair<int, const char*> picks[] = {{1, "2"}, {4, "1"}, {12, "4"}};
      for (const auto& [row, quantity] : picks) {
        m.setData(m.index(row, 1), quantity, Qt::EditRole);
        m.setData(m.index(row, 0), Qt::Checked, Qt::CheckStateRole);
      }
      chose = v->Total() == 7;
      v->OnMoveToSelected();
    }
  });
  w.docs->Print(0);
  EXPECT_TRUE(chose);
  const std::string stream = w.printer.WaitFor(1 << 20, 5000);
  // the labels of the formats, by their print quantities
  int labels = 0;
  const std::regex pq(R"(\^PQ(\d+))");
  for (const std::string& format : testsupport::ZplFormats(stream)) {
    std::smatch m;
    if (std::regex_search(format, m, pq)) labels += std::stoi(m[1]);
  }
  EXPECT_EQ(labels, 7) << stream.substr(0, 3000);
}

// A label that names its data source only by its data folder and file opens it when its
// window comes to the panes, as a label with a connection name does.
TEST(DatabaseWindow, ALabelNamingItsSourceByFolderAndFileOpensIt) {
  Window w;
  designer::COVNDoc* other = w.docs->NewDocument();
  CLabel* label = other->Label();
  ASSERT_EQ(label->Extra().connectionName[0], u'\0');
  std::copy_n(u"X", 2, label->Extra().dbServer[2]);
  std::copy_n(u"Y", 2, label->Extra().dbTopic[2]);
  EXPECT_EQ(label->Db_OkConnected(), 0);
  w.dialogs->UpdatePanes(label);
  EXPECT_EQ(label->Db_OkConnected(), 1);
  EXPECT_EQ(w.dialogs->Pane().DatabaseHeading()->childCount(), 2);
}

// Columns dropped from the database pane as a text and a multi-line text are listed in the
// field list at once; the label saved, closed and opened again lists them, shows the
// record's values, and opens no message on the way.
TEST(DatabaseWindow, DroppedColumnsAreInTheFieldListAndTheReopenedLabelShowsThem) {
  Window w;
  const designer::FieldPanes panes = designer::InstallFieldPanes(*w.docs, *w.host);
  w.docs->ActiveChanged();
  ASSERT_TRUE(w.dialogs->AliasRecords());
  QTreeWidgetItem* heading = w.dialogs->Pane().DatabaseHeading();
  ASSERT_NE(heading, nullptr);
  std::unique_ptr<QMimeData> drag(w.dialogs->Pane().DragData(heading->child(1)));
  ASSERT_TRUE(designer::DropDatabaseName(*w.doc->View(), POINT{60, 60}, drag->text().toStdU16String()));
  ASSERT_TRUE(designer::NewFieldFromColumn(*w.doc->View(), designer::kColumnMultiLine, 2, u"y", POINT{60, 200}));
  auto listed = [&panes] {
    std::vector<std::string> names;
    for (int i = 0; i < panes.list->Tree()->topLevelItemCount(); ++i)
      names.push_back(panes.list->Tree()->topLevelItem(i)->text(0).toStdString());
    return names;
  };
  auto names = [](CLabel* label) {
    std::vector<std::string> out;
    for (CField* f = label->FieldList().FldGetFirstField(); f; f = label->FieldList().FldGetNextField(f))
      out.push_back(plat::Utf16ToUtf8(f->FieldName()));
    return out;
  };
  const std::vector<std::string> made = names(w.label);
  ASSERT_EQ(made.size(), 2u);
  const std::vector<std::string> items = listed();
  EXPECT_EQ(items.size(), 2u);
  for (const std::string& n : made)
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&n](const std::string& item) { return item.find(n) != std::string::npos; }))
        << n;

  const std::filesystem::path file = w.inst.tmp / "dropped.lbld";
  ASSERT_TRUE(w.doc->OnSaveDocument(plat::WideFromPath(file), false));
  ASSERT_TRUE(w.docs->CloseDocument(w.doc, true));
  w.doc = nullptr;
  // a message that opens on the way is kept and closed, never waited for
  std::vector<std::string> messages;
  QTimer watch;
  watch.setInterval(10);
  QObject::connect(&watch, &QTimer::timeout, &watch, [&messages] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      std::string text = modal->windowTitle().toStdString();
      for (QLabel* l : modal->findChildren<QLabel*>()) text += " | " + l->text().toStdString();
      messages.push_back(text);
      modal->close();
    }
  });
  watch.start();
  designer::COVNDoc* again = w.docs->OpenNewDocument(plat::WideFromPath(file), designer::kKindLabel, true);
  ASSERT_NE(again, nullptr);
  w.doc = again;
  w.label = again->Label();
  w.docs->ActiveChanged();
  w.dialogs->UpdatePanes(w.label);
  QApplication::processEvents();
  watch.stop();
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(names(w.label), made);
  EXPECT_EQ(listed().size(), 2u);
  EXPECT_EQ(w.Shown(), w.store.Rows("SELECT Name FROM Orders WHERE Id = 1")[0][0]);
}

}  // namespace
