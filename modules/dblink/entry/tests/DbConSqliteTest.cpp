// SQLite end to end through the entry points, checked against the sqlite3 tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "modules/dblink/entry/DbCon.h"
#include "modules/dblink/entry/RecordText.h"
#include "modules/dblink/entry/tests/DbConTestUtil.h"
#include "testsupport/TempFolder.h"
#include "testsupport/db/OdbcTestConfig.h"
#include "testsupport/db/ClientRows.h"
#include "testsupport/TestPaths.h"

namespace {

using namespace dbcontest;
using testsupport::RunCommand;
using testsupport::ShellQuote;

void Sqlite(const std::filesystem::path& file, const std::string& sql) {
  int status = 0;
  std::string out =
      RunCommand("sqlite3 -batch " + ShellQuote(file.string()) + " " + ShellQuote(sql) + " 2>&1", &status);
  ASSERT_EQ(status, 0) << out;
}

const std::vector<Column> kColumns = {{"id", "", "", ""},
                                      {"name", "Product", "", ""},
                                      {"price", "", "", ""},
                                      {"made", "", "", ""},
                                      {"qty", "Count", "", "NoLabels"}};

class DbConSqlite : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::db::UseTestOdbcConfig();
    conns_ = folder_ / "DbSetup";
    std::filesystem::create_directories(conns_);
    db_ = folder_ / "shop.db";
    Sqlite(db_,
           "CREATE TABLE orders(id INTEGER PRIMARY KEY, name TEXT, price DOUBLE, made TIMESTAMP, qty INTEGER);"
           "INSERT INTO orders VALUES(1,'Apple|Pie',1.5,'2024-01-26 09:05:03',5000000000);"
           "INSERT INTO orders VALUES(2,'Say \"hi\"',2.25,'2023-12-31 23:59:59',-7);"
           "INSERT INTO orders VALUES(3,NULL,NULL,NULL,NULL);"
           "INSERT INTO orders VALUES(4,'Gr\u00fcn \u20ac',-0.125,'2000-02-29 00:00:00',0);"
           "INSERT INTO orders VALUES(5,'line1\nline2',100000,'1999-01-01 12:00:00',42);"
           "CREATE TABLE other(a TEXT); INSERT INTO other VALUES('only');");
    WriteConnectionFile(conns_, "Shop", {{"DatabaseType", "16"}, {"Filename", db_.string()}, {"Tables", "orders"}},
                        kColumns);
    h_ = DbCon_OpenSessionEx(7, 1, nullptr, U16(conns_.string()).c_str(), U16(folder_.path().string()).c_str());
    ASSERT_NE(h_, nullptr);
  }
  void TearDown() override {
    if (h_) {
      DbCon_CloseConnection(h_);
      EXPECT_EQ(DbCon_CloseSession(h_), 1);
    }
  }

  testsupport::TempFolder folder_;
  std::filesystem::path conns_;
  std::filesystem::path db_;
  DbConHandle h_ = nullptr;
};

TEST_F(DbConSqlite, EveryRecordEqualsTheSqliteTool) {
  WriteConnectionFile(conns_, "Other.v2", {{"DatabaseType", "16"}, {"Filename", db_.string()}, {"Tables", "other"}},
                      {{"a", "", "", ""}});
  EXPECT_EQ(TakeBlockText(DbCon_GetConnectionNames(h_, u'|')), "Other.v2|Shop");
  ASSERT_EQ(DbCon_OpenConnection(h_, u"Shop"), 1) << LastError(h_);
  EXPECT_EQ(TakeBlockText(DbCon_GetDatabaseColumns(h_, u'|', 0)), "id|name|price|made|qty");
  EXPECT_EQ(TakeBlockText(DbCon_GetDatabaseColumns(h_, u',', 1)), "id,Product,price,made,Count");

  auto expected = testsupport::db::SqliteRows(db_, "SELECT id, name, price, made, qty FROM orders");
  for (auto& row : expected) row[2] = AsDouble(row[2]);
  for (char16_t sep : {u'|', u';', u'\t'}) {
    SCOPED_TRACE(static_cast<int>(sep));
    EXPECT_EQ(ReadAllRecords(h_, sep), expected);
  }
  EXPECT_EQ(DbCon_GetNoRecords(h_), std::stoi(testsupport::db::SqliteRows(db_, "SELECT COUNT(*) FROM orders")[0][0]));

  // The first record as the module writes it: the separator inside a value is quoted.
  char16_t buf[256];
  ASSERT_EQ(DbCon_GetNextRecord(h_, 1, u'|', buf, 256), 1);
  EXPECT_EQ(U8(buf), "1|\"Apple|Pie\"|1.500000|2024-01-26 09:05:03|5000000000");
  EXPECT_EQ(DbCon_GetFirstQueryRecord(h_, u'|', buf, 256), 1);
  EXPECT_EQ(U8(buf), "1|\"Apple|Pie\"|1.500000|2024-01-26 09:05:03|5000000000");
  ASSERT_EQ(DbCon_GetNextRecord(h_, 0, u'|', buf, 256), 1);
  EXPECT_EQ(U8(buf), "2|\"Say \"\"hi\"\"\"|2.250000|2023-12-31 23:59:59|-7");
  // A record longer than the buffer is cut to size - 1 characters.
  ASSERT_EQ(DbCon_GetFirstQueryRecord(h_, u'|', buf, 5), 1);
  EXPECT_EQ(U8(buf), "2|\"S");
  while (DbCon_GetNextRecord(h_, 0, u'|', buf, 256) == 1) {
  }
  EXPECT_EQ(DbCon_GetFirstQueryRecord(h_, u'|', buf, 256), 0);
  EXPECT_EQ(DbCon_GetNextRecord(h_, 0, u'|', buf, 256), 0);

  // Another name while a connection is open gives that connection's database.
  ASSERT_EQ(DbCon_OpenConnection(h_, u"Other.v2"), 1);
  EXPECT_EQ(ReadAllRecords(h_), (std::vector<std::vector<std::string>>{{"only"}}));
  EXPECT_EQ(DbCon_OpenConnection(h_, u"Other.v2"), 1);
  EXPECT_EQ(DbCon_CloseConnection(h_), 1);
  EXPECT_EQ(DbCon_CloseConnection(h_), 0);
}

TEST_F(DbConSqlite, ColumnFormatsApplyToFetchedValues) {
  struct Case {
    const char* column;
    const char* format;
    std::vector<std::string> values;  // ids 1, 2, 4
  };
  const Case cases[] = {
      {"price", "N%8.2f", {"    1.50", "    2.25", "   -0.12"}},
      {"price", "N%U06.2", {"0000150", "0000225", "-0.125000"}},
      {"name", "TU000F0020", {"APPLE|PIE", "SAY \"HI\"", "GR\u00fcN \u20ac"}},
      {"name", "TN004B002E", {"Appl", "Say ", "Gr\u00fcn"}},
      {"qty", "N%U03.0", {"000", "-7", "000"}},
      {"made", "TN010F0020", {"2024-01-26", "2023-12-31", "2000-02-29"}},
      {"id", "X%8.2f", {"1", "2", "4"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.column) + " " + c.format);
    std::vector<Column> cols = {{"id", "", "", ""}, {c.column, "", c.format, ""}};
    WriteConnectionFile(conns_, "Fmt", {{"DatabaseType", "16"}, {"Filename", db_.string()}, {"Tables", "orders"}},
                        cols);
    ASSERT_EQ(DbCon_OpenConnection(h_, u"Fmt"), 1);
    std::vector<std::string> got;
    for (const auto& row : ReadAllRecords(h_))
      if (row[0] == "1" || row[0] == "2" || row[0] == "4") got.push_back(row[1]);
    EXPECT_EQ(got, c.values);
    DbCon_CloseConnection(h_);
  }
}

TEST_F(DbConSqlite, StatementsTypesAndErrors) {
  ASSERT_EQ(DbCon_OpenConnection(h_, u"Shop"), 1);
  EXPECT_EQ(DbCon_GetColumnType(h_, u"QTY"), 4);
  EXPECT_EQ(DbCon_GetColumnType(h_, u"name"), -8);
  EXPECT_EQ(DbCon_GetColumnType(h_, u"made"), 11);
  EXPECT_EQ(DbCon_GetColumnType(h_, u"nothing"), 0);
  EXPECT_NE(LastError(h_).find("nothing"), std::string::npos);

  EXPECT_EQ(DbCon_ExecuteQuery(h_, u"UPDATE nowhere SET a = 1"), 0);
  std::string message = LastError(h_);
  EXPECT_NE(message.find("nowhere"), std::string::npos) << message;
  EXPECT_EQ(LastError(h_), "");  // given once

  char16_t buf[256];
  EXPECT_EQ(DbCon_ExecuteQueryReturnData(h_, u"SELECT COUNT(*) AS n, MAX([id]) AS top FROM [orders]", u'|', buf, 256),
            2);
  EXPECT_EQ(U8(buf), "n|top");
  ASSERT_EQ(DbCon_GetFirstQueryRecord(h_, u'|', buf, 256), 1);
  EXPECT_EQ(U8(buf), "5|5");
  EXPECT_EQ(DbCon_GetNextRecord(h_, 0, u'|', buf, 256), 0);

  // A literal with brackets reaches the database as it stands.
  EXPECT_EQ(DbCon_ExecuteQuery(h_, u"UPDATE [orders] SET [name] = '[kept]' WHERE [id] = 3"), 1) << LastError(h_);
  EXPECT_EQ(testsupport::db::SqliteRows(db_, "SELECT name FROM orders WHERE id = 3")[0][0], "[kept]");

  EXPECT_EQ(DbCon_ExecuteQueryReturnData(h_, u"SELECT broken FROM", u'|', buf, 256), 0);
  EXPECT_FALSE(LastError(h_).empty());

  // The information buffers: the connection string never shows a password.
  char16_t kind[DBCON_INFO_BUFFER_CHARS], file[DBCON_INFO_BUFFER_CHARS], tables[DBCON_INFO_BUFFER_CHARS];
  EXPECT_EQ(DbCon_GetInformation(h_, kind, file, nullptr, tables), 1);
  EXPECT_EQ(U8(kind), "SQLite 3 Database");
  EXPECT_EQ(U8(file), db_.string());
  EXPECT_EQ(U8(tables), "orders");
  EXPECT_EQ(DbCon_GetInformation(h_, nullptr, nullptr, nullptr, nullptr), 0);
}

TEST_F(DbConSqlite, ConnectionInformationLeavesOutSecrets) {
  WriteConnectionFile(conns_, "Dsn",
                      {{"DatabaseType", "16"},
                       {"Filename", db_.string()},
                       {"OdbcConnectionString", "ODBC;DSN=x;UID=u;PWD=p;pwd=q;Password = r;APP=y;"}},
                      {{"id", "", "", ""}});
  ASSERT_EQ(DbCon_OpenConnection(h_, u"Dsn"), 1);
  char16_t text[DBCON_INFO_BUFFER_CHARS];
  EXPECT_EQ(DbCon_GetInformation(h_, nullptr, nullptr, text, nullptr), 1);
  EXPECT_EQ(U8(text), "DSN=x;UID=u;");
}

TEST_F(DbConSqlite, CustomColumnSettings) {
  struct Case {
    const char16_t* text;
    int result;
  };
  const Case cases[] = {
      {u"", 1},
      {u"  [NoLabels:1:Labels]  ", 1},
      {u"[NoLabels:1:Labels], [Batch:0:Batch no]", 1},
      {u"[NoLabels:2:Labels]", 0},
      {u"[:1:Labels]", 0},
      {u"[NoLabels:1:]", 0},
      {u"[NoLabels:1", 0},
      {u"NoLabels:1:Labels]", 0},
      {u"[a:1:b][c:1:d][e:1:f][g:1:h][i:1:j][k:1:l][m:1:n][o:1:p][q:1:r][s:1:t]", 1},
      {u"[a:1:b][c:1:d][e:1:f][g:1:h][i:1:j][k:1:l][m:1:n][o:1:p][q:1:r][s:1:t][u:1:v]", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(U8(c.text));
    EXPECT_EQ(DbCon_EnableCustomColumnSettings(h_, c.text), c.result);
  }
  ASSERT_EQ(DbCon_OpenConnection(h_, u"Shop"), 1);
  char16_t buf[DBCON_NAME_BUFFER_CHARS];
  EXPECT_EQ(DbCon_GetColumnForCustomSetting(h_, u"nolabels", buf), 1);
  EXPECT_EQ(U8(buf), "Count");
  EXPECT_EQ(DbCon_GetColumnForCustomSetting(h_, u"Batch", buf), 0);
  EXPECT_EQ(U8(buf), "");
}

TEST_F(DbConSqlite, ConnectionsThatCannotOpen) {
  struct Case {
    const char16_t* name;
  };
  WriteConnectionFile(conns_, "Gone", {{"DatabaseType", "16"}, {"Filename", (folder_ / "missing.db").string()}},
                      {{"id", "", "", ""}});
  WriteConnectionFile(conns_, "NoKind", {{"DatabaseType", "64"}}, {});
  for (const char16_t* name : {u"Gone", u"NoKind", u"Missing", u"../DbSetup/Shop", u"", u".."}) {
    SCOPED_TRACE(U8(name));
    EXPECT_EQ(DbCon_OpenConnection(h_, name), 0);
    char16_t buf[64];
    EXPECT_EQ(DbCon_GetNextRecord(h_, 1, u'|', buf, 64), 0);
    EXPECT_EQ(DbCon_GetNoRecords(h_), 0);
  }
  EXPECT_EQ(DbCon_OpenConnection(h_, u"Shop"), 1);
}

TEST_F(DbConSqlite, SqliteDataSourceReadsInDirectMode) {
  testsupport::db::AddDataSource("LiteShop", {{"Driver", testsupport::db::kSqliteDriver}, {"Database", db_.string()}});
  WriteConnectionFile(
      conns_, "ViaDsn",
      {{"DatabaseType", "1"}, {"DSN", "LiteShop"}, {"OdbcConnectionString", "DSN=LiteShop;"}, {"Tables", "orders"}},
      kColumns);
  ASSERT_EQ(DbCon_OpenConnection(h_, u"ViaDsn"), 1) << LastError(h_);
  auto rows = ReadAllRecords(h_);
  ASSERT_EQ(rows.size(), 5u);
  // The values have the direct forms: six decimals for doubles, whole 64-bit integers.
  EXPECT_EQ(rows[0], (std::vector<std::string>{"1", "Apple|Pie", "1.500000", "2024-01-26 09:05:03", "5000000000"}));
  char16_t kind[DBCON_INFO_BUFFER_CHARS];
  EXPECT_EQ(DbCon_GetInformation(h_, kind, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(U8(kind), "ODBC Data Source");
}

// The wizard's preview of two rows: SQLite takes LIMIT, not TOP.
TEST_F(DbConSqlite, RowLimitInTheDatabasesOwnForm) {
  CheckRowLimit(conns_, "Shop", "SELECT  \"id\", \"name\", \"price\", \"made\", \"qty\" FROM \"orders\" LIMIT  2 ;");
}

TEST_F(DbConSqlite, ModuleLanguage) {
  DbConHandle h = DbCon_OpenSessionEx(0, 0, nullptr, U16(conns_.string()).c_str(), U16(testsupport::BinDir()).c_str());
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(DbCon_SetLanguage(h, u"eng"), 1);
  EXPECT_EQ(DbCon_SetLanguage(h, u"ENG"), 1);
  EXPECT_EQ(DbCon_SetLanguage(h, u"xyz"), 0);
  EXPECT_EQ(DbCon_SetLanguage(h, nullptr), 0);
  EXPECT_EQ(DbCon_CloseSession(h), 1);
}

TEST_F(DbConSqlite, LogKeepsNoRecordData) {
  testsupport::TempFolder state;
  setenv("XDG_STATE_HOME", state.path().c_str(), 1);
  folder_.Write("DbSetup/DbLink.ini", "[Settings]\nLog=1\n");
  WriteConnectionFile(conns_, "Secret", {{"DatabaseType", "16"}, {"Filename", db_.string()}, {"Tables", "orders"}},
                      kColumns);
  DbConHandle h = DbCon_OpenSession(0, 0, nullptr, U16(conns_.string()).c_str());
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(DbCon_OpenConnection(h, u"Secret"), 1);
  EXPECT_EQ(ReadAllRecords(h).size(), 5u);
  EXPECT_EQ(DbCon_GetNoRecords(h), 5);
  DbCon_CloseConnection(h);
  DbCon_CloseSession(h);
  unsetenv("XDG_STATE_HOME");
  std::string log;
  for (const auto& e : std::filesystem::recursive_directory_iterator(state.path()))
    if (e.is_regular_file()) log += testsupport::ReadAll(e.path());
  EXPECT_NE(log.find("Opening database. Connection string:"), std::string::npos) << log;
  EXPECT_NE(log.find("Returned record data: 53 characters"), std::string::npos) << log;
  EXPECT_NE(log.find("Returned no. of records in database: 5"), std::string::npos) << log;
  EXPECT_EQ(log.find("Apple"), std::string::npos) << log;
}

// Another program holds the file exclusively: reading waits only as long as the setting
// says and gives the driver's message. A data source that does not open gives the driver
// manager's message, and the log tells the failed open.
TEST_F(DbConSqlite, ALockedFileFailsWithTheDriversMessage) {
  testsupport::TempFolder state;
  setenv("XDG_STATE_HOME", state.path().c_str(), 1);
  folder_.Write("DbSetup/DbLink.ini", "[Settings]\nLog=1\nSqliteTimeout=200\n");
  FILE* holder = popen(("sqlite3 -batch " + ShellQuote(db_.string()) + " >/dev/null 2>&1").c_str(), "w");
  ASSERT_NE(holder, nullptr);
  // The holder waits out the checks below instead of giving up when one of them reads at that moment.
  std::fputs(".timeout 20000\nBEGIN EXCLUSIVE;\nSELECT 1;\n", holder);
  std::fflush(holder);
  // The holder may start late on a busy machine: wait for its lock by the clock, not by a count of tries.
  bool locked = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!locked && std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    RunCommand("sqlite3 -batch " + ShellQuote(db_.string()) + " 'SELECT 1 FROM orders' 2>&1", &status);
    locked = status != 0;
    if (!locked) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  WriteConnectionFile(conns_, "NoDsn", {{"DatabaseType", "1"}, {"OdbcConnectionString", "DSN=Nowhere;"}}, kColumns);
  DbConHandle h = DbCon_OpenSession(0, 0, nullptr, U16(conns_.string()).c_str());
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(DbCon_OpenConnection(h, u"Shop"), 1) << LastError(h);
  char16_t buf[256];
  int read = DbCon_GetNextRecord(h, 1, u'|', buf, 256);
  std::string message = LastError(h);
  int opened = DbCon_OpenConnection(h, u"NoDsn");
  std::string noDsn = LastError(h);
  DbCon_CloseSession(h);
  std::fputs("COMMIT;\n", holder);
  pclose(holder);
  unsetenv("XDG_STATE_HOME");
  ASSERT_TRUE(locked);
  EXPECT_EQ(read, 0);
  EXPECT_NE(message.find("locked"), std::string::npos) << message;
  EXPECT_EQ(opened, 0);
  EXPECT_NE(noDsn.find("Data source name not found"), std::string::npos) << noDsn;
  std::string log;
  for (const auto& e : std::filesystem::recursive_directory_iterator(state.path()))
    if (e.is_regular_file()) log += testsupport::ReadAll(e.path());
  EXPECT_NE(log.find("Timeout=200;"), std::string::npos) << log;
  EXPECT_NE(log.find("Result of open: 0"), std::string::npos) << log;
  // Free again, the same session setting opens it.
  EXPECT_EQ(DbCon_OpenConnection(h_, u"Shop"), 1) << LastError(h_);
}

}  // namespace
