// The data viewer over real record sets: SQLite through its ODBC driver (rows checked
// against the sqlite3 tool) and PostgreSQL (against psql).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "modules/dblink/entry/DbConSession.h"
#include "modules/dblink/odbc/DatabaseConnection.h"
#include "modules/dblink/ui/DataViewer.h"
#include "modules/dblink/ui/tests/DialogTestEnv.h"
#include "testsupport/TempFolder.h"
#include "testsupport/db/ClientRows.h"
#include "testsupport/db/ConnectionFile.h"
#include "testsupport/db/DbServers.h"
#include "testsupport/db/OdbcTestConfig.h"
#include "modules/dblink/ui/RecordsetRows.h"

namespace {

namespace tdb = testsupport::db;

std::string Rows(int n) {
  return "CREATE TABLE items(id INTEGER, name TEXT, price DOUBLE);"
         "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < " +
         std::to_string(n) + ") INSERT INTO items SELECT i, 'item ' || i, i * 1.25 FROM c WHERE " +
         std::to_string(n) + " > 0;";
}

struct Viewer {
  testsupport::TempFolder folder;
  std::filesystem::path conns;
  std::shared_ptr<DbConSession> session;
  std::unique_ptr<DatabaseConnection> connection;
  std::unique_ptr<dblink::RowSource> rows;
  std::unique_ptr<dblink::DataViewer> viewer;
  std::vector<std::u16string> sample;
  std::vector<int> counts;
  QString caption;

  explicit Viewer(int rows, std::vector<tdb::ConnectionColumn> columns = {{"id", "", "", ""},
                                                                          {"name", "", "", ""},
                                                                          {"price", "", "", ""}}) {
    tdb::UseTestOdbcConfig();
    std::string error;
    conns = tdb::WriteSqliteConnection(folder.path(), "Items", "items", Rows(rows), columns, &error);
    EXPECT_FALSE(conns.empty()) << error;
    Open();
  }
  void Open() {
    session = dialogtest::MakeSession(conns);
    connection = std::make_unique<DatabaseConnection>(*session);
    connection->settings.InitConnectionSettings(session->SettingOwner());
    connection->settings.LoadConnectionFile(u"Items");
    connection->SetConnectionDatabaseKind(connection->settings.DatabaseType);
    rows = dblink::OpenQueryRows(*connection);
    ASSERT_NE(rows, nullptr);
    MakeViewer();
  }
  void MakeViewer() {
    viewer = std::make_unique<dblink::DataViewer>(*session, connection->settings);
    viewer->SetRows(rows.get());
    viewer->onSampleValues = [this](const std::vector<std::u16string>& v) { sample = v; };
    viewer->onCount = [this](int n) { counts.push_back(n); };
    viewer->onTotal = [this](const QString& c) { caption = c; };
    viewer->resize(800, 400);
    viewer->show();
  }
  std::vector<std::string> Row(int row) const {
    std::vector<std::string> r;
    for (int c = 1; c < viewer->ColumnCount(); ++c)
      r.push_back(viewer->CellText(row, c).toStdString());
    return r;
  }
};

TEST(DataViewer, ChunkThenRemainingRowsAsTheSqliteToolReadsThem) {
  Viewer v(1250);
  v.viewer->FillRows(true, true);
  EXPECT_EQ(v.viewer->RowCount(), 200);
  EXPECT_EQ(v.viewer->CountField()->text(), "200");
  EXPECT_FALSE(v.viewer->ReadButton()->isHidden());
  EXPECT_TRUE(v.caption.endsWith(": 1250")) << v.caption.toStdString();
  ASSERT_EQ(v.sample.size(), 3u);
  EXPECT_EQ(v.sample[1], u"item 1");
  v.counts.clear();
  v.viewer->ReadButton()->click();
  EXPECT_EQ(v.counts, (std::vector<int>{700, 1200, 1250}));
  EXPECT_EQ(v.viewer->CountField()->text(), "1250");
  EXPECT_TRUE(v.viewer->ReadButton()->isHidden());
  ASSERT_EQ(v.viewer->RowCount(), 1250);
  tdb::Rows expected = tdb::SqliteRows(v.folder.path() / "items.db", "SELECT id, name, price FROM items");
  ASSERT_EQ(expected.size(), 1250u);
  for (int r = 200; r < 1250; ++r) {
    EXPECT_EQ(v.viewer->CellText(r, 0).toInt(), r + 1);
    std::vector<std::string> got = v.Row(r);
    EXPECT_EQ(got[0], expected[std::size_t(r)][0]);
    EXPECT_EQ(got[1], expected[std::size_t(r)][1]);
    EXPECT_DOUBLE_EQ(std::stod(got[2]), std::stod(expected[std::size_t(r)][2]));
  }
}

TEST(DataViewer, SmallAndEmptyResults) {
  {
    Viewer v(150);
    v.viewer->FillRows(true, true);
    EXPECT_EQ(v.viewer->RowCount(), 150);
    EXPECT_TRUE(v.viewer->ReadButton()->isHidden());
  }
  {
    Viewer v(0);
    v.viewer->FillRows(true, true);
    EXPECT_EQ(v.viewer->RowCount(), 0);
    EXPECT_EQ(v.viewer->ColumnCount(), 4);
    EXPECT_EQ(v.viewer->ColumnTitle(2), "name");
    EXPECT_EQ(v.viewer->CountField()->text(), "0");
    EXPECT_TRUE(v.viewer->ReadButton()->isHidden());
    EXPECT_TRUE(v.sample.empty());
  }
}

TEST(DataViewer, FormattedReloadKeepsAliasTitlesAndSelectionSendsRawValues) {
  Viewer v(300, {{"id", "", "", ""}, {"name", "Product", "TU000F0020", ""}, {"price", "Price", "N%8.2f", ""}});
  v.viewer->FillRows(true, true);
  EXPECT_EQ(v.viewer->ColumnTitle(1), "id");
  EXPECT_EQ(v.viewer->ColumnTitle(2), "Product");
  EXPECT_EQ(v.viewer->ColumnTitle(3), "Price");
  v.viewer->ReadButton()->click();
  ASSERT_EQ(v.viewer->RowCount(), 300);
  v.viewer->FormattedBox()->click();
  ASSERT_EQ(v.viewer->RowCount(), 200);
  EXPECT_EQ(v.viewer->CellText(0, 0), "1");
  EXPECT_EQ(v.viewer->ColumnTitle(2), "Product");
  EXPECT_EQ(v.Row(4), (std::vector<std::string>{"5", "ITEM 5", "    6.25"}));
  v.viewer->SelectRow(4);
  ASSERT_EQ(v.sample.size(), 3u);
  EXPECT_EQ(v.sample[1], u"item 5");
  EXPECT_DOUBLE_EQ(std::stod(std::string(v.sample[2].begin(), v.sample[2].end())), 6.25);
}

TEST(DataViewer, CursorWithMoreRowsThanCountedIsReadToItsEnd) {
  Viewer v(260);
  // A count that says fewer records than the cursor delivers.
  auto recordset = std::make_unique<dblink::odbc::CMyRecordset>(v.connection->database, true,
                                                               dblink::odbc::CountQuery{u"select 100", false});
  ASSERT_TRUE(recordset->Open(u"SELECT id, name, price FROM items"));
  ASSERT_EQ(recordset->RecordCount(), 100);
  v.rows = std::make_unique<dblink::RecordsetRows>(std::move(recordset));
  v.MakeViewer();
  v.viewer->FillRows(true, false);
  EXPECT_EQ(v.viewer->RowCount(), 200);
  EXPECT_FALSE(v.viewer->ReadButton()->isHidden());
  v.viewer->ReadButton()->click();
  EXPECT_EQ(v.viewer->RowCount(), 260);
  EXPECT_EQ(v.viewer->Total(), 260);
  EXPECT_TRUE(v.caption.endsWith(": 260"));
  EXPECT_TRUE(v.viewer->ReadButton()->isHidden());
}

TEST(DataViewer, LongReadStaysResponsiveAndStopsOnTheButtonOrEscape) {
  Viewer v(100000);
  v.viewer->FillRows(true, false);
  for (bool byEscape : {false, true}) {
    SCOPED_TRACE(byEscape ? "Escape" : "button");
    const int before = v.viewer->RecordsRead();
    bool stopAsked = false;
    QString textWhileReading;
    v.viewer->onCount = [&](int n) {
      if (n < before + 2000 || stopAsked) return;
      stopAsked = true;
      textWhileReading = v.viewer->ReadButton()->text();
      // Delivered by the event loop, as a user's click or key press would be.
      QTimer::singleShot(0, v.viewer.get(), [&] {
        if (byEscape)
          QTest::keyClick(v.viewer.get(), Qt::Key_Escape);
        else
          v.viewer->ReadButton()->click();
      });
    };
    v.viewer->ReadButton()->click();
    EXPECT_TRUE(stopAsked);
    EXPECT_EQ(textWhileReading, "Stop");
    EXPECT_GE(v.viewer->RecordsRead(), before + 2000);
    EXPECT_LT(v.viewer->RecordsRead(), before + 3000);
    EXPECT_EQ(v.viewer->RowCount(), v.viewer->RecordsRead());
    EXPECT_EQ(v.viewer->CountField()->text().toInt(), v.viewer->RecordsRead());
    EXPECT_FALSE(v.viewer->ReadButton()->isHidden());
    EXPECT_NE(v.viewer->ReadButton()->text(), "Stop");
  }
  // The rows read so far stay, and the next request goes on after them.
  const int read = v.viewer->RecordsRead();
  v.viewer->onCount = nullptr;
  EXPECT_EQ(v.viewer->CellText(read - 1, 0).toInt(), read);
  EXPECT_EQ(v.viewer->CellText(read - 1, 1).toInt(), read);
}

TEST(DataViewerServer, PostgreSqlRowsEqualWhatPsqlPrints) {
  tdb::UseTestOdbcConfig();
  tdb::PostgresServer server;
  server.Start();
  server.Exec("CREATE TABLE items(id INTEGER PRIMARY KEY, name VARCHAR(20));"
              "INSERT INTO items SELECT i, 'item ' || i FROM generate_series(1, 1250) AS i;");
  tdb::AddDataSource("OrvanePgView", {{"Driver", tdb::kPostgresDriver},
                                      {"Servername", "127.0.0.1"},
                                      {"Port", std::to_string(server.port())},
                                      {"Database", tdb::kDatabase},
                                      {"Username", tdb::kUser},
                                      {"Password", tdb::kPassword}});
  testsupport::TempFolder folder;
  ASSERT_TRUE(tdb::WriteConnectionFile(
      folder.path(), "Items",
      {{"DatabaseType", "1"}, {"DSN", "OrvanePgView"}, {"OdbcConnectionString", "ODBC;DSN=OrvanePgView;"},
       {"Tables", "items"}, {"SelectQuery", "SELECT id, name FROM items ORDER BY id"}},
      {{"id", "", "", ""}, {"name", "", "", ""}}));
  Viewer v(0);
  v.conns = folder.path();
  v.Open();
  v.viewer->FillRows(true, true);
  EXPECT_EQ(v.viewer->RowCount(), 200);
  v.counts.clear();
  v.viewer->ReadButton()->click();
  EXPECT_EQ(v.counts, (std::vector<int>{700, 1200, 1250}));
  EXPECT_TRUE(v.viewer->ReadButton()->isHidden());
  tdb::Rows expected = tdb::SplitRows(server.Exec("SELECT id, name FROM items ORDER BY id"), '\n', '\x1f');
  ASSERT_EQ(expected.size(), 1250u);
  ASSERT_EQ(v.viewer->RowCount(), 1250);
  for (int r = 0; r < 1250; ++r) EXPECT_EQ(v.Row(r), expected[std::size_t(r)]) << r;
}

}  // namespace
