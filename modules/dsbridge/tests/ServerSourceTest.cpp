// The data source on PostgreSQL (psqlODBC) and MariaDB (its ODBC driver), servers started
// on loopback: values against pyodbc, the drivers' identifier quotes, the reconnect after
// a broken link, and binary values.
#include <gtest/gtest.h>

#include "modules/dsbridge/source/DBSource.h"
#include "modules/dsbridge/tests/SourceTestUtil.h"
#include "testsupport/TextConvert.h"
#include "testsupport/db/DbServers.h"
#include "testsupport/db/OdbcTestConfig.h"

namespace dsbridge {
namespace {

namespace tdb = testsupport::db;
using testsupport::text::U16;
using testsupport::text::U8;

std::string ServerConnect(const char* driver, int port, const std::string& extra = {}) {
  return std::string("Driver={") + driver + "};Server=127.0.0.1;Port=" + std::to_string(port) +
         ";Database=" + tdb::kDatabase + ";Uid=" + tdb::kUser + ";Pwd=" + tdb::kPassword + ";" + extra;
}

std::string FillSql(const std::string& bitType, const std::string& tinyType, const std::string& stampType,
                    const std::string& bitOne, const std::string& bitZero, const std::string& q) {
  return "CREATE TABLE types(id INTEGER PRIMARY KEY, b " + bitType + ", ts " + stampType +
         ", d DATE, t TIME, si SMALLINT, ti " + tinyType + ", txt VARCHAR(30), memo TEXT);"
         "INSERT INTO types VALUES(1, " + bitOne + ", '2024-03-05 07:08:09.5', '2024-02-29', '23:59:58', -1, -1, "
         "'a\"\"b', '" + test::kLongText + "');"
         "INSERT INTO types VALUES(2, " + bitZero + ", NULL, NULL, NULL, NULL, NULL, '[x]', NULL);"
         "CREATE TABLE " + q + "T" + q + "(" + q + "A" + q + " INTEGER, " + q + "B" + q + " VARCHAR(10));"
         "INSERT INTO " + q + "T" + q + " VALUES(1, 'one'); INSERT INTO " + q + "T" + q + " VALUES(2, '[x]');";
}

const char* kTypesSql = "SELECT id, b, ts, d, t, si, ti, txt, memo FROM types ORDER BY id";

const test::Rows kExpected = {
    {"1", "1", "2024-03-05 07:08:09", "2024-02-29", "23:59:58", "-1", "-1", "a\"\"b", test::kLongText},
    {"2", "0", "", "", "", "", "", "[x]", ""}};

void CheckValuesAndQuotes(CDBSource& source, const std::string& plain, const std::string& quoted) {
  const test::Rows rows = test::SourceRows(source, U16(kTypesSql));
  EXPECT_EQ(rows, kExpected);
  EXPECT_EQ(rows, test::PyodbcRows(plain, kTypesSql));
  const int dateTypes[] = {11, 9, 10};
  for (int c = 0; c < 3; ++c) EXPECT_EQ(source.GetColumnType(c + 2), dateTypes[c]);

  std::u16string sql = u"SELECT [T].[A], [T].[B] FROM [T] WHERE [T].[A] = 1";
  source.QuoteIdentifiers(sql);
  EXPECT_EQ(U8(sql), quoted);
  EXPECT_EQ(test::SourceRows(source, u"SELECT [T].[A], [T].[B] FROM [T] WHERE [T].[A] = 1"),
            (test::Rows{{"1", "one"}}));
  EXPECT_EQ(test::SourceRows(source, u"SELECT [A] FROM [T] WHERE [B] = '[x]'"), (test::Rows{{"2"}}));
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(ServerSource, PostgreSql) {
  tdb::UseTestOdbcConfig();
  tdb::PostgresServer server;
  server.Start();
  server.Exec(FillSql("BOOLEAN", "SMALLINT", "TIMESTAMP(1)", "TRUE", "FALSE", "\"") +
              "CREATE TABLE pics(id INTEGER PRIMARY KEY, img BYTEA); INSERT INTO pics VALUES(1, NULL);"
              "CREATE TABLE log(id INTEGER);");
  const std::string plain = ServerConnect(tdb::kPostgresDriver, server.port(), "BoolsAsChar=0;");
  test::TracedCore trace;
  CDBSource source(&trace.core);
  source.connectString = u"ODBC;" + U16(plain);
  ASSERT_EQ(source.Connect(), 1);
  CheckValuesAndQuotes(source, plain, "SELECT \"T\".\"A\", \"T\".\"B\" FROM \"T\" WHERE \"T\".\"A\" = 1");

  // A backend ended between two statements: the server says so (57P01), the driver marks
  // the connection dead, and the next SELECT reconnects once.
  const char* kill =
      "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = 'shop' AND pid <> pg_backend_pid()";
  server.Exec(kill);
  EXPECT_EQ(test::SourceRows(source, u"SELECT [A] FROM [T] ORDER BY [A]"), (test::Rows{{"1"}, {"2"}}));
  std::string text = trace.Text();
  EXPECT_NE(text.find("Result  :  Failed - 57P01:"), std::string::npos) << text;
  EXPECT_NE(text.find("terminating connection"), std::string::npos) << text;

  // A write whose link broke is not sent again; the next read reconnects.
  server.Exec(kill);
  std::u16string insert = u"INSERT INTO log VALUES(7)";
  EXPECT_EQ(source.ExecuteStatement(insert), 0);
  EXPECT_EQ(Count(trace.Text(), "Query   :  INSERT INTO log"), 1u);
  EXPECT_EQ(server.Exec("SELECT COUNT(*) FROM log").substr(0, 1), "0");
  EXPECT_EQ(test::SourceRows(source, u"SELECT [A] FROM [T] WHERE [A] = 2"), (test::Rows{{"2"}}));
  EXPECT_EQ(source.ExecuteStatement(insert), 1);
  EXPECT_EQ(server.Exec("SELECT COUNT(*) FROM log").substr(0, 1), "1");

  // Binary value through data at execution, read back through a second source.
  std::string data(100 * 1024, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>((i * 7919) >> 3);
  ASSERT_EQ(source.WriteBinaryParameter(u"UPDATE pics SET img = ? WHERE id = 1", data.data(), data.size()), 1)
      << trace.Text();
  CDBSource second(&trace.core, CDBSource::kSecondRole);
  second.connectString = u"ODBC;" + U16(plain);
  ASSERT_EQ(second.OpenBinaryColumn(u"SELECT [img] FROM [pics] WHERE [id] = 1", u"pics", 200000), 1);
  ASSERT_EQ(second.FetchFirst(), 1);
  std::string back(200000, '\0');
  ASSERT_EQ(second.CopyBinaryValue(back.data(), back.size()), data.size());
  back.resize(data.size());
  EXPECT_TRUE(back == data);
  std::string hex;
  for (unsigned char c : data) {
    static const char* digits = "0123456789ABCDEF";
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  const test::Rows py = test::PyodbcRows(plain, "SELECT img FROM pics WHERE id = 1");
  ASSERT_EQ(py.size(), 1u);
  EXPECT_TRUE(py[0][0] == hex);

  // A statement that breaks the link each time: one reconnect, no third attempt.
  const std::size_t before = Count(trace.Text(), "Query   :  SELECT pg_terminate_backend(pg_backend_pid())");
  EXPECT_EQ(source.Query(u"SELECT pg_terminate_backend(pg_backend_pid())"), 0);
  text = trace.Text();
  EXPECT_EQ(Count(text, "Query   :  SELECT pg_terminate_backend(pg_backend_pid())") - before, 2u) << text;
}

TEST(ServerSource, MariaDb) {
  tdb::UseTestOdbcConfig();
  tdb::MariaDbServer server;
  server.Start();
  server.Exec(FillSql("BIT(1)", "TINYINT", "DATETIME(1)", "b'1'", "b'0'", "`"));
  const std::string plain = ServerConnect(tdb::kMariaDbDriver, server.port());
  test::TracedCore trace;
  CDBSource source(&trace.core);
  source.connectString = u"ODBC;" + U16(plain);
  ASSERT_EQ(source.Connect(), 1);
  CheckValuesAndQuotes(source, plain, "SELECT `T`.`A`, `T`.`B` FROM `T` WHERE `T`.`A` = 1");

  // A connection killed between two statements: the next SELECT fails with 08S01, then
  // reconnects once; a write is not sent again.
  auto killOthers = [&] {
    const std::string ids = server.Exec("SELECT id FROM information_schema.processlist WHERE db = 'shop' "
                                        "AND id <> CONNECTION_ID() AND command <> 'Daemon'");
    std::size_t at = 0;
    while (at < ids.size()) {
      std::size_t nl = ids.find('\n', at);
      if (nl == std::string::npos) nl = ids.size();
      if (nl > at) server.Exec("KILL CONNECTION " + ids.substr(at, nl - at));
      at = nl + 1;
    }
  };
  killOthers();
  EXPECT_EQ(test::SourceRows(source, u"SELECT [A] FROM [T] ORDER BY [A]"), (test::Rows{{"1"}, {"2"}}));
  std::string text = trace.Text();
  EXPECT_NE(text.find("Result  :  Failed - 08S01:"), std::string::npos) << text;
  server.Exec("CREATE TABLE log(id INTEGER);");
  killOthers();
  std::u16string insert = u"INSERT INTO log VALUES(7)";
  EXPECT_EQ(source.ExecuteStatement(insert), 0);
  EXPECT_EQ(server.Exec("SELECT COUNT(*) FROM log").substr(0, 1), "0");
  EXPECT_EQ(source.ExecuteStatement(insert), 1);
  EXPECT_EQ(server.Exec("SELECT COUNT(*) FROM log").substr(0, 1), "1");
  // BINARY values as hexadecimal text, every byte.
  server.Exec("CREATE TABLE bins(b BINARY(4)); INSERT INTO bins VALUES(X'00FF10AB');");
  EXPECT_EQ(test::SourceRows(source, u"SELECT [b] FROM [bins]"), (test::Rows{{"00FF10AB"}}));
  EXPECT_EQ(source.GetColumnType(0), SQL_BINARY);
  EXPECT_EQ(test::PyodbcRows(plain, "SELECT b FROM bins"), (test::Rows{{"00FF10AB"}}));
}

}  // namespace
}  // namespace dsbridge
