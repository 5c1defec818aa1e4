// The connection information dialog: a SQLite connection opened through the real ODBC
// driver, the rows of other kinds, the copied text and the clipboard.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>

#include "modules/dblink/services/DbLinkTexts.h"
#include "modules/dblink/settings/ConnectionSettings.h"
#include "modules/dblink/ui/DbInfoDialog.h"
#include "modules/dblink/ui/DbInfoText.h"
#include "modules/dblink/ui/tests/DialogTestEnv.h"
#include "testsupport/TempFolder.h"
#include "testsupport/db/ConnectionFile.h"
#include "testsupport/db/OdbcTestConfig.h"
#include "ui/list/MyListCtrl.h"

namespace {

namespace tdb = testsupport::db;

std::vector<int> Labels(const std::vector<dblink::InfoRow>& rows) {
  std::vector<int> labels;
  for (const auto& r : rows) labels.push_back(r.labelText);
  return labels;
}

TEST(InfoDialog, SqliteConnectionShowsKindNameFileAndTablesOnly) {
  tdb::UseTestOdbcConfig();
  testsupport::TempFolder folder;
  std::string error;
  auto conns = tdb::WriteSqliteConnection(folder.path(), "Shop", "orders",
                                          "CREATE TABLE orders(id INTEGER, name TEXT); INSERT INTO orders VALUES(1,'a');",
                                          {{"id", "", "", ""}, {"name", "Product", "", ""}}, &error);
  ASSERT_FALSE(conns.empty()) << error;
  auto session = dialogtest::MakeSession(conns);
  dblink::DbInfoDialog dialog(*session, u"Shop");
  ASSERT_TRUE(dialog.Prepare());
  ui::CMyListCtrl* list = dialog.Properties();
  std::vector<int> labels;
  for (int r = 0; r < list->GetItemCount(); ++r) labels.push_back(int(list->GetItemValue(r)));
  // No server, database, schema, user or data source rows; the string the kind built to
  // open the file is shown.
  EXPECT_EQ(labels,
            (std::vector<int>{dblinktext::IDS_TYPE, dblinktext::IDC_STATIC_CONNECTIONNAME, dblinktext::IDS_FILENAME,
                              dblinktext::IDS_ODBCCONNECTIONSTRING, dblinktext::IDS_TABLENAME}));
  EXPECT_EQ(list->GetItemText(1, 1), "Shop");
  EXPECT_EQ(list->GetItemText(2, 1).toStdString(), (folder.path() / "orders.db").string());
  EXPECT_TRUE(list->GetItemText(3, 1).startsWith("Driver=")) << list->GetItemText(3, 1).toStdString();
  EXPECT_EQ(list->GetItemText(4, 1), "orders");
  ASSERT_EQ(dialog.Columns()->count(), 2);
  EXPECT_EQ(dialog.Columns()->item(1)->text(), "name");

  dialogtest::MessageBoxes boxes;
  dialog.OnCopyInformation();
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdU16String(), dialog.CopyText());
  EXPECT_NE(dialog.CopyText().find(u"name\r\n"), std::u16string::npos);
}

TEST(InfoDialog, ConnectionThatCannotOpenIsReported) {
  testsupport::TempFolder folder;
  ASSERT_TRUE(tdb::WriteConnectionFile(folder.path(), "Gone",
                                       {{"DatabaseType", "16"}, {"Filename", (folder.path() / "no/such.db").string()}},
                                       {}));
  auto session = dialogtest::MakeSession(folder.path());
  dblink::DbInfoDialog dialog(*session, u"Gone");
  dialogtest::MessageBoxes boxes;
  EXPECT_FALSE(dialog.Prepare());
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0].toStdU16String(), dialogtest::Text(*session, dblinktext::IDS_CANNOTCONNECT));
}

TEST(InfoRows, WindowsAuthenticationShowsEmptyRowAndNoUser) {
  ConnectionSettings s;
  s.InitConnectionSettings();
  s.name = u"Sales";
  s.Server = u"db1";
  s.DatabaseName = u"sales";
  s.WindowsAuthentication = 1;
  auto rows = dblink::BuildInfoRows(s, u"SQL Server", u"ODBC;Driver={x};Server=db1;Trusted_Connection=Yes;APP=a",
                                    u"dbo.orders");
  EXPECT_EQ(Labels(rows),
            (std::vector<int>{dblinktext::IDS_TYPE, dblinktext::IDC_STATIC_CONNECTIONNAME, dblinktext::IDS_SERVER,
                              dblinktext::IDS_DATABASE, dblinktext::IDS_WINDOWSAUTHENTICATION,
                              dblinktext::IDS_ODBCCONNECTIONSTRING, dblinktext::IDS_TABLENAME}));
  EXPECT_TRUE(rows[4].value.empty());
  EXPECT_EQ(rows[5].value, u"Driver={x};Server=db1;Trusted_Connection=Yes;");
}

TEST(InfoRows, ConnectionStringLosesMarkerProgramAndPasswords) {
  ConnectionSettings s;
  s.InitConnectionSettings();
  s.name = u"Dsn";
  s.Username = u"u";
  s.Password = u"secret";
  s.DSN = u"x";
  for (const char16_t* text : {u"ODBC;DSN=x;UID=u;PWD=p;APP=a", u"ODBC;DSN=x;UID=u;Password=p;APP=a",
                               u"ODBC;DSN=x;UID=u; pwd=p;APP=a", u"ODBC;DSN=x;UID=u;PWD={p;q};APP=a"}) {
    auto rows = dblink::BuildInfoRows(s, u"ODBC", text, u"");
    EXPECT_EQ(Labels(rows),
              (std::vector<int>{dblinktext::IDS_TYPE, dblinktext::IDC_STATIC_CONNECTIONNAME, dblinktext::IDS_USERNAME,
                                dblinktext::IDS_DSNNAME, dblinktext::IDS_ODBCCONNECTIONSTRING}));
    EXPECT_EQ(rows.back().value, u"DSN=x;UID=u;");
    for (const auto& r : rows) EXPECT_EQ(r.value.find(u"secret"), std::u16string::npos);
  }
}

TEST(InfoRows, CopiedTextPadsLabelsToThirtyColumns) {
  const std::u16string longLabel(30, u'L');
  std::u16string text = dblink::BuildInfoCopyText(u"Info", {{u"Kind", u"SQLite"}, {longLabel, u"v"}, {u"", u"e"}},
                                                  u"Columns", {u"id", u"name"});
  std::u16string expected = u"Info:\r\n\r\n";
  expected += u"Kind:" + std::u16string(25, u' ') + u"SQLite\r\n";
  expected += longLabel + u":v\r\n";
  expected += u":" + std::u16string(29, u' ') + u"e\r\n";
  expected += u"\r\nColumns:\r\n\r\nid\r\nname\r\n";
  EXPECT_EQ(text, expected);
}

}  // namespace
