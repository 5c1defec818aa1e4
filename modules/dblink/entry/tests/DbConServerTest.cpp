// MariaDB (MySQL kind) and PostgreSQL (ODBC data source kind) through the entry points,
// on servers this test program starts; rows checked against the servers' own clients.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "modules/dblink/entry/DbCon.h"
#include "modules/dblink/entry/DbConSession.h"
#include "modules/dblink/entry/tests/DbConTestUtil.h"
#include "modules/dblink/odbc/DatabaseConnection.h"
#include "testsupport/TempFolder.h"
#include "testsupport/db/DbServers.h"
#include "testsupport/db/OdbcTestConfig.h"
#include "testsupport/db/ClientRows.h"

namespace {

using namespace dbcontest;
namespace tdb = testsupport::db;

const char* kFill =
    "CREATE TABLE orders(id INTEGER PRIMARY KEY, name VARCHAR(40), price DOUBLE PRECISION, made TIMESTAMP, "
    "amount NUMERIC(10,2));"
    "CREATE VIEW cheap AS SELECT id FROM orders WHERE price < 2;"
    "INSERT INTO orders VALUES(1,'Apple|Pie',1.5,'2024-01-26 09:05:03',12.50);"
    "INSERT INTO orders VALUES(2,'Gr\u00fcn \u20ac',2.25,'2023-12-31 23:59:59',-7.00);"
    "INSERT INTO orders VALUES(3,NULL,NULL,NULL,NULL);"
    "INSERT INTO orders VALUES(4,'it''s [x]',100000,'1999-01-01 12:00:00',0.01);"
    "INSERT INTO orders VALUES(5,'Say \"hi\"',-0.5,'2000-02-29 00:00:00',3.00);";

const std::vector<Column> kServerColumns = {
    {"id", "", "", ""}, {"name", "", "", ""}, {"price", "", "", ""}, {"made", "", "", ""}, {"amount", "", "", ""}};

std::vector<std::vector<std::string>> Sorted(std::vector<std::vector<std::string>> rows) {
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return std::stoi(a[0]) < std::stoi(b[0]); });
  return rows;
}

// The parts that go through the connection object: query texts, row limit and tables.
void CheckConnection(const std::filesystem::path& conns, const std::string& name, const std::string& plain,
                     const std::string& limited, bool limitRuns) {
  DbConSession session(0, 0, U16(conns.string()), u"");
  DatabaseConnection conn(session);
  conn.settings.LoadConnectionFile(U16(name));
  conn.SetConnectionDatabaseKind(conn.settings.DatabaseType);
  ASSERT_EQ(conn.OpenOdbcDatabase(), 0);
  EXPECT_EQ(conn.OpenOdbcDatabase(), 1);
  EXPECT_EQ(conn.CompleteOdbcConnectionString(), 0);
  EXPECT_NE(U8(conn.settings.OdbcConnectionString).find("127.0.0.1"), std::string::npos);
  EXPECT_EQ(U8(conn.SelectStatementText(0)), plain);
  EXPECT_EQ(U8(conn.SelectStatementText(2)), limited);
  if (limitRuns) {
    auto rs = conn.BuildSelectStatement(2);
    ASSERT_NE(rs, nullptr);
    int n = 0;
    for (rs->MoveToFirst(); !rs->AtEnd(); rs->MoveToNext()) ++n;
    EXPECT_EQ(n, 2);
  }
  DbTableList tables;
  conn.ListTablesAndViews(tables);
  std::vector<std::string> names;
  for (const auto& t : tables) names.push_back(U8(t->name));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"cheap", "orders"}));
  dblink::DbFieldList fields;
  conn.ListTableFields(u"orders", fields);
  EXPECT_EQ(fields.size(), 5u);
}

void CheckEntryPoints(const std::filesystem::path& conns, const std::string& name,
                      const std::vector<std::vector<std::string>>& expected) {
  DbConHandle h = DbCon_OpenSession(0, 1, nullptr, U16(conns.string()).c_str());
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(DbCon_OpenConnection(h, U16(name).c_str()), 1) << LastError(h);
  EXPECT_EQ(Sorted(ReadAllRecords(h)), expected);
  EXPECT_EQ(DbCon_GetNoRecords(h), static_cast<int>(expected.size()));
  EXPECT_EQ(DbCon_GetColumnType(h, u"ID"), 4);
  EXPECT_EQ(DbCon_ExecuteQuery(h, u"UPDATE nowhere SET a = 1"), 0);
  std::string message = LastError(h);
  EXPECT_NE(message.find("nowhere"), std::string::npos) << message;
  EXPECT_EQ(LastError(h), "");
  EXPECT_EQ(DbCon_CloseConnection(h), 1);
  EXPECT_EQ(DbCon_CloseSession(h), 1);
}

void MariaDbMySqlKindChecks() {
  tdb::UseTestOdbcConfig();
  tdb::MariaDbServer server;
  server.Start();
  // The MySQL kind names no port; the client library takes the default from here.
  setenv("MYSQL_TCP_PORT", std::to_string(server.port()).c_str(), 1);
  server.Exec(kFill);
  testsupport::TempFolder folder;
  testsupport::TempFolder state;
  setenv("XDG_STATE_HOME", state.path().c_str(), 1);
  folder.Write("DbLink.ini", "[Settings]\nLog=1\n");
  WriteConnectionFile(folder.path(), "Maria",
                      {{"DatabaseType", "32"},
                       {"Server", "127.0.0.1"},
                       {"DatabaseName", tdb::kDatabase},
                       {"Username", tdb::kUser},
                       {"Password", tdb::kPassword},
                       {"Tables", "orders"}},
                      kServerColumns);
  CheckConnection(folder.path(), "Maria", "SELECT  [id], [name], [price], [made], [amount] FROM [orders] ;",
                  "SELECT  [id], [name], [price], [made], [amount] FROM [orders] LIMIT  2 ;", true);
  // The same server as a data source.
  tdb::AddDataSource("OrvaneMaria", {{"Driver", tdb::kMariaDbDriver},
                                     {"Server", "127.0.0.1"},
                                     {"Port", std::to_string(server.port())},
                                     {"Database", tdb::kDatabase},
                                     {"User", tdb::kUser},
                                     {"Password", tdb::kPassword}});
  WriteConnectionFile(folder.path(), "MariaDsn",
                      {{"DatabaseType", "1"},
                       {"DSN", "OrvaneMaria"},
                       {"OdbcConnectionString", "DSN=OrvaneMaria;"},
                       {"Tables", "orders"}},
                      kServerColumns);
  CheckRowLimit(folder.path(), "MariaDsn", "SELECT  [id], [name], [price], [made], [amount] FROM [orders] LIMIT  2 ;");
  CheckEntryPoints(folder.path(), "Maria",
                   Sorted(testsupport::db::SplitRows(server.Exec("SELECT id, name, price, made, amount FROM orders"),
                                                     '\n', '\t', "NULL")));
  // The log shows the connection string without the password.
  std::string log;
  for (const auto& e : std::filesystem::recursive_directory_iterator(state.path()))
    if (e.is_regular_file()) log += testsupport::ReadAll(e.path());
  EXPECT_NE(log.find("Opening database. Connection string: Driver={MariaDB ODBC Driver};Server=127.0.0.1"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find(tdb::kPassword), std::string::npos) << log;
  unsetenv("XDG_STATE_HOME");
}

// The client library reads MYSQL_TCP_PORT once per process, at its first connection, so the
// kind without a port runs in a process of its own whose first connection is this server's.
TEST(DbConServers, MariaDbAsMySqlKind) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process (exec), not a fork of this one
  EXPECT_EXIT(
      {
        MariaDbMySqlKindChecks();
        std::fflush(nullptr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
}

TEST(DbConServers, PostgreSqlAsDataSource) {
  tdb::UseTestOdbcConfig();
  tdb::PostgresServer server;
  server.Start();
  server.Exec(kFill);
  tdb::AddDataSource("OrvanePg", {{"Driver", tdb::kPostgresDriver},
                                  {"Servername", "127.0.0.1"},
                                  {"Port", std::to_string(server.port())},
                                  {"Database", tdb::kDatabase},
                                  {"Username", tdb::kUser},
                                  {"Password", tdb::kPassword}});
  testsupport::TempFolder folder;
  WriteConnectionFile(folder.path(), "Pg",
                      {{"DatabaseType", "1"},
                       {"DSN", "OrvanePg"},
                       {"OdbcConnectionString", "ODBC;DSN=OrvanePg;"},
                       {"Tables", "orders"}},
                      kServerColumns);
  // The data source reaches PostgreSQL, which takes LIMIT and refuses TOP.
  CheckConnection(folder.path(), "Pg", "SELECT  [id], [name], [price], [made], [amount] FROM [orders] ;",
                  "SELECT  [id], [name], [price], [made], [amount] FROM [orders] LIMIT  2 ;", true);
  CheckEntryPoints(folder.path(), "Pg",
                   Sorted(testsupport::db::SplitRows(server.Exec("SELECT id, name, price, made, amount FROM orders"),
                                                     '\n', '\x1f')));

  // The caller's own statements reach the server as written: brackets there are array
  // subscripts, not quoted names.
  DbConHandle h = DbCon_OpenSession(0, 1, nullptr, U16(folder.path().string()).c_str());
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(DbCon_OpenConnection(h, u"Pg"), 1) << LastError(h);
  EXPECT_EQ(DbCon_ExecuteQuery(h, u"CREATE TABLE arr(id integer, a integer[])"), 1) << LastError(h);
  EXPECT_EQ(DbCon_ExecuteQuery(h, u"INSERT INTO arr VALUES (1, '{1,2}')"), 1) << LastError(h);
  EXPECT_EQ(DbCon_ExecuteQuery(h, u"UPDATE arr SET a[1] = 5 WHERE a[2] = 2"), 1) << LastError(h);
  EXPECT_EQ(DbCon_CloseSession(h), 1);
  EXPECT_EQ(testsupport::db::SplitRows(server.Exec("SELECT a FROM arr"), '\n', '\x1f'),
            (std::vector<std::vector<std::string>>{{"{5,2}"}}));
}

}  // namespace
