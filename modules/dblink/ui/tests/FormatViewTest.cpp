// The format and view dialog on a SQLite connection: the viewer follows the column list,
// Cancel puts every column setting and the order back, OK keeps them for the connection
// file, which the sqlite3 tool reads.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPushButton>

#include "modules/dblink/entry/DbConSession.h"
#include "modules/dblink/odbc/DatabaseConnection.h"
#include "modules/dblink/ui/DataViewer.h"
#include "modules/dblink/ui/FormatViewDialog.h"
#include "modules/dblink/ui/tests/DialogTestEnv.h"
#include "testsupport/TempFolder.h"
#include "testsupport/db/ClientRows.h"
#include "testsupport/db/ConnectionFile.h"
#include "testsupport/db/OdbcTestConfig.h"

namespace {

namespace tdb = testsupport::db;

struct FormatView : ::testing::Test {
  testsupport::TempFolder folder;
  std::filesystem::path conns;
  std::shared_ptr<DbConSession> session;
  std::unique_ptr<DatabaseConnection> connection;

  void SetUp() override {
    tdb::UseTestOdbcConfig();
    std::string error;
    conns = tdb::WriteSqliteConnection(folder.path(), "Items", "items",
                                       "CREATE TABLE items(id INTEGER, name TEXT, price DOUBLE);"
                                       "INSERT INTO items VALUES(1,'apple',1.5),(2,'pear',2.25);",
                                       {{"id", "", "", ""}, {"name", "Product", "TU000F0020", ""},
                                        {"price", "", "N%8.2f", "Cost"}},
                                       &error);
    ASSERT_FALSE(conns.empty()) << error;
    session = dialogtest::MakeSession(conns);
    connection = std::make_unique<DatabaseConnection>(*session);
    connection->settings.InitConnectionSettings(session->SettingOwner());
    connection->settings.LoadConnectionFile(u"Items");
    connection->SetConnectionDatabaseKind(connection->settings.DatabaseType);
  }
  std::vector<std::string> Columns() const {
    std::vector<std::string> out;
    for (const auto& d : connection->settings.columns) {
      std::string line;
      for (const std::u16string* s : {&d->Name, &d->Alias, &d->Format, &d->Custom}) {
        line += std::string(s->begin(), s->end()) + "|";
      }
      out.push_back(line);
    }
    return out;
  }
  // Edits as the configuration's cells and move buttons leave them.
  void Edit(dblink::FormatViewDialog& dialog) {
    auto& cols = connection->settings.columns;
    cols[0]->Alias = u"Number";
    cols[1]->Format = u"";
    cols[2]->Custom = u"";
    dialog.Config()->MoveRow(2, 0);
    dialog.Config()->onUpdateDisplay();
  }
};

TEST_F(FormatView, ViewerFollowsTheListAndCancelPutsEverythingBack) {
  const std::vector<std::string> before = Columns();
  dblink::FormatViewDialog dialog(*session, *connection, {{u"id", u"items"}, {u"name", u"items"}});
  ASSERT_TRUE(dialog.Prepare());
  dblink::DataViewer* viewer = dialog.Viewer();
  ASSERT_EQ(viewer->RowCount(), 2);
  EXPECT_EQ(viewer->ColumnTitle(2), "Product");
  EXPECT_TRUE(dialog.BrowseFrame()->title().endsWith(": 2"));
  Edit(dialog);
  EXPECT_EQ(viewer->ColumnTitle(1), "price");
  EXPECT_EQ(viewer->ColumnTitle(2), "Number");
  EXPECT_EQ(viewer->CellText(0, 1).toDouble(), 1.5);
  EXPECT_NE(Columns(), before);
  dialog.CancelButton()->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(Columns(), before);
}

TEST_F(FormatView, OkKeepsTheEditsForTheConnectionFile) {
  {
    dblink::FormatViewDialog dialog(*session, *connection, {});
    ASSERT_TRUE(dialog.Prepare());
    Edit(dialog);
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  EXPECT_EQ(Columns(), (std::vector<std::string>{"price||N%8.2f||", "id|Number|||", "name|Product|||"}));
  ASSERT_EQ(connection->settings.SaveConnectionFile(), 1);
  const tdb::Rows rows = tdb::SqliteRows(conns / "Items.dbset",
                                         "SELECT Columns_Key, Columns_Name, Columns_Value FROM Columns "
                                         "WHERE Columns_Name IN ('Name','Alias','Format','Custom') "
                                         "ORDER BY Columns_Key, Columns_Name");
  std::vector<std::string> lines;
  for (const auto& r : rows) lines.push_back(r[0] + " " + r[1] + " " + r[2]);
  EXPECT_EQ(lines, (std::vector<std::string>{"1 Alias ", "1 Custom ", "1 Format N%8.2f", "1 Name price",
                                             "2 Alias Number", "2 Custom ", "2 Format ", "2 Name id",
                                             "3 Alias Product", "3 Custom ", "3 Format ", "3 Name name"}));
}

}  // namespace
