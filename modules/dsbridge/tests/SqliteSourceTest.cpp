// The data source on SQLite through its ODBC driver (no server): values as text checked
// against pyodbc, statements and their quoting, the row rules and binary values.
#include <gtest/gtest.h>

#include <algorithm>

#include "modules/dsbridge/source/DBSource.h"
#include "modules/dsbridge/tests/SourceTestUtil.h"
#include "testsupport/TextConvert.h"
#include "testsupport/db/OdbcTestConfig.h"

namespace dsbridge {
namespace {

namespace tdb = testsupport::db;
using testsupport::text::U16;
using testsupport::text::U8;

// A typed table, filled through the sqlite3 tool.
class SqliteSource : public ::testing::Test {
 protected:
  void SetUp() override {
    tdb::UseTestOdbcConfig();
    file_ = db_ / "shop.db";
    int status = 0;
    const std::string sql =
        "CREATE TABLE types(id INTEGER PRIMARY KEY, b BIT, ts TIMESTAMP, d DATE, t TIME, si SMALLINT, ti TINYINT, "
        "txt VARCHAR(30), memo TEXT, bi BIGINT, dbl DOUBLE);"
        "INSERT INTO types VALUES(1, 1, '2024-03-05 07:08:09.5', '2024-02-29', '23:59:58', -1, -1, 'a\"\"b', '" +
        test::kLongText + "', -9007199254740993, 2.5);"
        "INSERT INTO types VALUES(2, 0, NULL, NULL, NULL, NULL, NULL, '[x]', NULL, NULL, NULL);"
        "CREATE TABLE T(A INTEGER, B VARCHAR(10));"
        "INSERT INTO T VALUES(1, 'one'); INSERT INTO T VALUES(2, '[x]'); INSERT INTO T VALUES(3, 'three');"
        "CREATE TABLE pics(id INTEGER PRIMARY KEY, img BLOB); INSERT INTO pics VALUES(1, NULL);";
    testsupport::RunCommand("sqlite3 " + testsupport::ShellQuote(file_.string()) + " " + testsupport::ShellQuote(sql),
                            &status);
    ASSERT_EQ(status, 0);
    source_.connectString = test::SqliteConnect(file_);
    source_.configured = 1;
    ASSERT_EQ(source_.OpenSource(), 1);
  }

  std::string Plain() const { return U8(test::SqliteConnect(file_)).substr(5); }

  testsupport::TempFolder db_;
  std::filesystem::path file_;
  test::TracedCore trace_;
  CDBSource source_{&trace_.core};
};

TEST_F(SqliteSource, ValuesAsTextEqualPyodbc) {
  const char* sql = "SELECT id, b, ts, d, t, si, ti, txt, memo, bi, dbl FROM types ORDER BY id";
  const test::Rows rows = test::SourceRows(source_, U16(sql));
  const test::Rows expected = {
      {"1", "1", "2024-03-05 07:08:09", "2024-02-29", "23:59:58", "-1", "-1", "a\"\"b", test::kLongText,
       "-9007199254740993", "2.500000"},
      {"2", "0", "", "", "", "", "", "[x]", "", "", ""}};
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(rows, test::PyodbcRows(Plain(), sql));
  // Dates and times are described with the codes of ODBC 2, text as wide characters.
  const int types[] = {SQL_INTEGER, SQL_BIT, 11, 9, 10, SQL_SMALLINT, SQL_TINYINT, SQL_WCHAR};
  for (int c = 0; c < 8; ++c) EXPECT_EQ(source_.GetColumnType(c), types[c]) << c;
  EXPECT_EQ(U8(source_.GetColumnName(2)), "ts");
  EXPECT_EQ(source_.GetColumnType(99), 0);
  EXPECT_EQ(U8(source_.GetColumnText(99)), "");
}

// The same description and values whether the driver speaks ODBC 2 or ODBC 3.
TEST_F(SqliteSource, DateAndTimeCodesOfEitherOdbcVersion) {
  for (SQLULEN version : {SQL_OV_ODBC2, SQL_OV_ODBC3}) {
    SCOPED_TRACE(version);
    SQLHENV env = SQL_NULL_HENV;
    ASSERT_TRUE(plat::odbc::Succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)));
    plat::odbc::OdbcHandle envHolder(SQL_HANDLE_ENV, env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(version), 0);
    SQLHDBC dbc = SQL_NULL_HDBC;
    ASSERT_TRUE(plat::odbc::Succeeded(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc)));
    plat::odbc::OdbcHandle dbcHolder(SQL_HANDLE_DBC, dbc);
    std::u16string connect = U16(Plain());
    ASSERT_TRUE(plat::odbc::Succeeded(SQLDriverConnectW(dbc, nullptr, plat::odbc::W(connect), SQL_NTS, nullptr, 0,
                                                        nullptr, SQL_DRIVER_NOPROMPT)));
    {
      plat::odbc::OdbcHandle stmt = plat::odbc::AllocStatement(dbc);
      std::u16string sql = u"SELECT d, t, ts FROM types WHERE id = 1";
      ASSERT_TRUE(plat::odbc::Succeeded(SQLExecDirectW(stmt.get(), plat::odbc::W(sql), SQL_NTS)));
      SQLSMALLINT reported = 0;
      SQLDescribeColW(stmt.get(), 1, nullptr, 0, nullptr, &reported, nullptr, nullptr, nullptr);
      EXPECT_EQ(reported, version == SQL_OV_ODBC2 ? SQL_DATE : SQL_TYPE_DATE);
      ASSERT_TRUE(plat::odbc::Succeeded(SQLFetch(stmt.get())));
      const char* texts[] = {"2024-02-29", "23:59:58", "2024-03-05 07:08:09"};
      for (SQLUSMALLINT n = 1; n <= 3; ++n) {
        CDBColumn col(nullptr);
        ASSERT_TRUE(col.Describe(stmt.get(), n, connect));
        EXPECT_EQ(col.sqlType, 8 + n);
        ASSERT_TRUE(col.Read(stmt.get(), n));
        EXPECT_EQ(U8(col.GetValueText()), texts[n - 1]);
      }
    }
    SQLDisconnect(dbc);
  }
}

TEST_F(SqliteSource, BracketsBecomeQuotesOutsideLiterals) {
  std::u16string sql = u"SELECT [A], [B] FROM [T] WHERE [B] = '[x]'";
  source_.QuoteIdentifiers(sql);
  EXPECT_EQ(U8(sql), "SELECT \"A\", \"B\" FROM \"T\" WHERE \"B\" = '[x]'");
  EXPECT_EQ(test::SourceRows(source_, u"SELECT [A], [B] FROM [T] WHERE [B] = '[x]'"),
            (test::Rows{{"2", "[x]"}}));
}

// The text driver's key: the driver ignores it; table qualifiers go before quoting.
TEST_F(SqliteSource, DriverId27DropsTableQualifiers) {
  CDBSource source(&trace_.core);
  source.connectString = test::SqliteConnect(file_) + u"DriverId=27;";
  ASSERT_EQ(source.Connect(), 1);
  std::u16string sql = u"SELECT [T].[A], [T].[B] FROM [T] WHERE [T].[A] = 1";
  source.QuoteIdentifiers(sql);
  EXPECT_EQ(U8(sql), "SELECT \"A\", \"B\" FROM \"T\" WHERE \"T\".\"A\" = 1");
  EXPECT_EQ(test::SourceRows(source, u"SELECT [T].[A], [T].[B] FROM [T] WHERE [T].[A] = 1"),
            (test::Rows{{"1", "one"}}));
}

TEST_F(SqliteSource, StandalonePrefixAndCursorOverride) {
  std::u16string lower = u"::standalone UPDATE T SET B = 'x' WHERE A = 3";
  EXPECT_EQ(source_.ExecuteStatement(lower), 0);
  EXPECT_NE(trace_.Text().find("( )  Query   :  ::standalone UPDATE"), std::string::npos) << trace_.Text();
  std::u16string upper = u"::STANDALONE UPDATE T SET B = 'x' WHERE A = 3";
  EXPECT_EQ(source_.ExecuteStatement(upper), 1);
  EXPECT_NE(trace_.Text().find("(S)  Query   :  UPDATE T SET B = 'x'"), std::string::npos) << trace_.Text();
  EXPECT_EQ(test::PyodbcRows(Plain(), "SELECT B FROM T WHERE A = 3"), (test::Rows{{"x"}}));

  EXPECT_EQ(source_.SetCursorTypeOverride(1), 0);
  EXPECT_EQ(source_.SetCursorTypeOverride(4), 0);
  EXPECT_EQ(source_.SetCursorTypeOverride(3), 1);
  EXPECT_EQ(source_.SetCursorTypeOverride(-1), 1);
}

TEST_F(SqliteSource, CountingRunsTheLastQueryAgain) {
  ASSERT_EQ(source_.Query(u"SELECT [A] FROM [T] ORDER BY [A]"), 1);
  ASSERT_EQ(source_.FetchFirst(), 1);
  ASSERT_EQ(source_.FetchRow(SQL_FETCH_NEXT), 1);
  EXPECT_EQ(U8(source_.GetColumnText(0)), "2");
  std::u16string count = u"SELECT COUNT(*) FROM [T]";
  ASSERT_EQ(source_.ExecuteQuery(count, true, true, 0), 1);
  ASSERT_EQ(source_.FetchStandaloneRow(SQL_FETCH_NEXT), 1);
  EXPECT_EQ(U8(source_.GetStandaloneColumnText(0)), "3");
  EXPECT_EQ(U8(source_.GetColumnText(0)), "");  // the main result set is gone
  ASSERT_EQ(source_.FetchFirst(), 1);
  EXPECT_EQ(U8(source_.GetColumnText(0)), "1");
  EXPECT_NE(trace_.Text().find("FetchFirst: Making new query"), std::string::npos);
  EXPECT_EQ(source_.CountRows(), 3);
}

TEST_F(SqliteSource, ForwardOnlyCursorFallsBackToPlainFetch) {
  ASSERT_EQ(source_.SetCursorTypeOverride(SQL_CURSOR_FORWARD_ONLY), 1);
  ASSERT_EQ(source_.Query(u"SELECT [A] FROM [T] ORDER BY [A]"), 1);
  ASSERT_EQ(source_.FetchRow(SQL_FETCH_FIRST), 1);
  EXPECT_EQ(U8(source_.GetColumnText(0)), "1");
  EXPECT_NE(trace_.Text().find("SQLFetchScroll failed. Trying SQLFetch"), std::string::npos) << trace_.Text();
  ASSERT_EQ(source_.FetchRow(SQL_FETCH_NEXT), 1);
  EXPECT_EQ(U8(source_.GetColumnText(0)), "2");

  source_.fetchFallBackAllowed = 0;
  ASSERT_EQ(source_.Query(u"SELECT [A] FROM [T] ORDER BY [A]"), 1);
  EXPECT_EQ(source_.FetchRow(SQL_FETCH_FIRST), 0);
}

TEST_F(SqliteSource, BinaryValueRoundTrip) {
  std::string data(100 * 1024, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>((i * 7919) >> 3);
  ASSERT_EQ(source_.WriteBinaryParameter(u"UPDATE pics SET img = ? WHERE id = 1", data.data(), data.size()), 1);
  EXPECT_NE(trace_.Text().find("(B)  Put Data:  Binary"), std::string::npos);
  std::string hex;
  for (unsigned char c : data) {
    static const char* digits = "0123456789ABCDEF";
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  const test::Rows py = test::PyodbcRows(Plain(), "SELECT img FROM pics WHERE id = 1");
  ASSERT_EQ(py.size(), 1u);
  EXPECT_TRUE(py[0][0] == hex);

  CDBSource second(&trace_.core, CDBSource::kSecondRole);
  second.connectString = test::SqliteConnect(file_);
  ASSERT_EQ(second.OpenBinaryColumn(u"SELECT [img] FROM [pics] WHERE [id] = 1", u"pics", 200000), 1)
      << trace_.Text();
  ASSERT_EQ(second.FetchFirst(), 1);
  std::string back(200000, '\0');
  ASSERT_EQ(second.CopyBinaryValue(back.data(), back.size()), data.size());
  back.resize(data.size());
  EXPECT_TRUE(back == data);
  // A smaller buffer takes the first bytes only.
  char head[10];
  EXPECT_EQ(second.CopyBinaryValue(head, sizeof head), sizeof head);
  EXPECT_EQ(std::string(head, sizeof head), data.substr(0, sizeof head));
  second.FreeBinaryQuery();

}

TEST_F(SqliteSource, CatalogLists) {
  std::vector<std::string> tables;
  std::u16string name;
  for (int more = source_.EnumTablesFirst(name, false); more; more = source_.EnumTablesNext(name, false))
    tables.push_back(U8(name));
  std::sort(tables.begin(), tables.end());
  EXPECT_EQ(tables, (std::vector<std::string>{"T", "pics", "types"}));
  std::vector<std::pair<std::string, int>> columns;
  int type = 0;
  for (int more = source_.EnumColumnsFirst(u"types", name, type); more; more = source_.EnumColumnsNext(name, type))
    columns.emplace_back(U8(name), type);
  ASSERT_GE(columns.size(), 5u);
  EXPECT_EQ(columns[2], (std::pair<std::string, int>{"ts", 11}));
  EXPECT_EQ(columns[3], (std::pair<std::string, int>{"d", 9}));
}

TEST(DsSourceConnect, TraceHoldsNoPassword) {
  tdb::UseTestOdbcConfig();
  testsupport::TempFolder db;
  test::TracedCore t;
  CDBSource source(&t.core);
  source.connectString = test::SqliteConnect(db / "a.db") +
                         u"UID=me;PWD=Secret1;Password = Secret2; pwd={a;Secret3};pAsSwOrD={Secret4}};x};";
  source.Connect();
  source.Close();
  const std::string trace = t.Text();
  EXPECT_NE(trace.find("OpenDB  :   ["), std::string::npos) << trace;
  EXPECT_NE(trace.find("UID=me;"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("Secret"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("x};"), std::string::npos) << trace;
}

TEST(DsSourceConnect, EmptyConnectStringFailsWithoutPrompt) {
  test::TracedCore trace;
  CDBSource source(&trace.core);
  std::u16string error;
  EXPECT_EQ(source.Connect(&error), 0);
  EXPECT_EQ(U8(error).rfind("DSBRIDGE Error:\r\n", 0), 0u) << U8(error);
  EXPECT_NE(U8(error).find("ODBC;"), std::string::npos);
  EXPECT_NE(trace.Text().find("Result  :  Failed"), std::string::npos);
  // Without the configured flag a source does not open.
  EXPECT_EQ(source.OpenSource(), 0);
}

TEST(DsSourceConnect, CompleteConnectStringBeginsWithOdbc) {
  tdb::UseTestOdbcConfig();
  testsupport::TempFolder db;
  test::TracedCore trace;
  CDBSource source(&trace.core);
  source.connectString = test::SqliteConnect(db / "x.db");
  ASSERT_EQ(source.Connect(), 1);
  EXPECT_EQ(U8(source.connectString).rfind("ODBC;", 0), 0u);
  EXPECT_NE(U8(source.connectString).find("x.db"), std::string::npos);
  source.Close();
  EXPECT_NE(trace.Text().find("CloseDB :  OK"), std::string::npos);
  // The completed string names no driver here; opening again still works.
  EXPECT_EQ(source.Connect(), 1);
}

}  // namespace
}  // namespace dsbridge
