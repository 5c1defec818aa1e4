// The data-source core on SQLite through its ODBC driver: writes from value lists with
// caller values as parameters, row texts, binary values, the record count and filters,
// and connection records; the sqlite3 tool and pyodbc read back what was written.
#include <gtest/gtest.h>

#include <algorithm>

#include "modules/dsbridge/core/ConnectionRecord.h"
#include "modules/dsbridge/core/DbIfCore.h"
#include "modules/dsbridge/source/DBSource.h"
#include "modules/dsbridge/tests/SourceTestUtil.h"
#include "testsupport/TextConvert.h"
#include "testsupport/db/OdbcTestConfig.h"

namespace dsbridge {
namespace {

namespace tdb = testsupport::db;
using testsupport::text::U16;
using testsupport::text::U8;

DbIfConnection RawRecord(const std::u16string& prefixedConnect) {
  DbIfConnection r;
  r.kind = 0;
  std::copy(prefixedConnect.begin(), prefixedConnect.end(), r.name);
  return r;
}

class CoreSqlite : public ::testing::Test {
 protected:
  void SetUp() override {
    tdb::UseTestOdbcConfig();
    file_ = db_ / "shop.db";
    Sqlite(
        "CREATE TABLE T(A INTEGER, B VARCHAR(20), C DATE);"
        "INSERT INTO T VALUES(1, 'one', '2024-01-02'); INSERT INTO T VALUES(2, 'two', NULL);"
        "CREATE TABLE U(K INTEGER, V VARCHAR(10)); INSERT INTO U VALUES(1, 'u');"
        "CREATE TABLE N(S VARCHAR(10), E VARCHAR(10), X DOUBLE);"
        "INSERT INTO N VALUES('abc', '', 12.5);"
        "CREATE TABLE pics(id INTEGER PRIMARY KEY, img BLOB); INSERT INTO pics VALUES(1, NULL);");
    ASSERT_EQ(Open(u"##"), 1);
  }

  std::string Sqlite(const std::string& sql) {
    int status = 0;
    const std::string out = testsupport::RunCommand(
        "sqlite3 " + testsupport::ShellQuote(file_.string()) + " " + testsupport::ShellQuote(sql), &status);
    EXPECT_EQ(status, 0) << out;
    return out;
  }

  int Open(const std::u16string& prefix) {
    char16_t error[64] = {};
    return trace_.core.OpenConnection(RawRecord(prefix + test::SqliteConnect(file_).substr(5)), error, 64);
  }

  std::string Plain() const { return U8(test::SqliteConnect(file_)).substr(5); }

  testsupport::TempFolder db_;
  std::filesystem::path file_;
  test::TracedCore trace_;
  CDbIfCore& core_ = trace_.core;
};

TEST_F(CoreSqlite, WritesFromValueListsKeepCallerValuesOutOfTheStatement) {
  ASSERT_EQ(core_.SetSelectList(u"[T].[A],[T].[B],[T].[C]", true), 1);
  EXPECT_EQ(U8(core_.Main().LastQuery()), "SELECT [T].[A],[T].[B],[T].[C] FROM [T]");
  EXPECT_EQ(core_.AppendRowValue(u"3|O'Brien", u"|"), 1);
  EXPECT_EQ(core_.AppendRowValue(u"4|x\"y|", u"|"), 1);
  EXPECT_EQ(core_.AppendRowValue(u"5|1 OR 1=1|2024-02-29", u"|"), 1);
  EXPECT_EQ(Sqlite("SELECT A, B, quote(C) FROM T WHERE A > 2 ORDER BY A;"),
            "3|O'Brien|NULL\n4|x\"y|NULL\n5|1 OR 1=1|'2024-02-29'\n");
  // A number column takes numbers only: no row goes, the statement is refused.
  EXPECT_EQ(core_.DeleteRowValue(u"1 OR 1=1", u"|"), 0);
  EXPECT_EQ(Sqlite("SELECT COUNT(*) FROM T;"), "5\n");
  // After a write the select list stands again, without an open query.
  EXPECT_EQ(U8(core_.Main().definition.selectList), "[T].[A],[T].[B],[T].[C]");
  EXPECT_EQ(core_.DeleteRowValue(u"3|O'Brien", u"|"), 1);
  EXPECT_EQ(Sqlite("SELECT COUNT(*) FROM T WHERE A = 3;"), "0\n");
  // An empty value of a number column is 0.
  EXPECT_EQ(core_.AppendRowValue(u"|zero", u"|"), 1);
  EXPECT_EQ(Sqlite("SELECT A FROM T WHERE B = 'zero';"), "0\n");
  // One WHERE term for the one key column named.
  EXPECT_EQ(core_.ModifyRowValue(u"4|nomatch", u"4|changed|2024-03-01", u"|", u"", u"[T].[A]"), 1);
  EXPECT_EQ(Sqlite("SELECT B, C FROM T WHERE A = 4;"), "changed|2024-03-01\n");
  EXPECT_EQ(core_.ModifyRowValue(u"x", u"4|y", u"|", u"", u"[A]"), 0);

  ASSERT_EQ(core_.SetSelectList(u"[T].[A],[T].[B],[T].[C]", true), 1);
  std::u16string row;
  std::vector<std::string> rows;
  for (int more = core_.GetFirstRowValue(row, u";", u"-"); more; more = core_.GetNextRowValue(row, u";", u"-"))
    rows.push_back(U8(row));
  EXPECT_EQ(rows, (std::vector<std::string>{"1;one;2024-01-02", "2;two;-", "4;changed;2024-03-01",
                                            "5;1 OR 1=1;2024-02-29", "0;zero;-"}));
  EXPECT_EQ(core_.GetNextRowValue(row, u";", u"-"), 0);
  EXPECT_TRUE(row.empty());
  EXPECT_EQ(test::PyodbcRows(Plain(), "SELECT B, C FROM T WHERE A = 5"), (test::Rows{{"1 OR 1=1", "2024-02-29"}}));
}

TEST_F(CoreSqlite, TwoTablesWriteOnlyTheFirst) {
  ASSERT_EQ(core_.SetSelectList(u"[T].[A],[U].[V]", false), 1);
  EXPECT_EQ(U8(core_.Main().definition.tables), "[T], [U]");
  EXPECT_EQ(core_.AppendRowValue(u"9|v", u"|"), 1);
  EXPECT_EQ(Sqlite("SELECT A, B FROM T WHERE A = 9; SELECT COUNT(*) FROM U;"), "9|\n1\n");
}

TEST_F(CoreSqlite, RowTextsWithDecimalsAndFormats) {
  SourceDefinition& d = core_.Main().definition;
  d.loadedSelectList = u"[N].[S],[N].[E],[N].[X]";
  ASSERT_EQ(core_.SetSelectList(d.loadedSelectList, true), 1);
  std::u16string row;
  ASSERT_EQ(core_.GetFirstRowValue(row, u";", u"-"), 1);
  EXPECT_EQ(U8(row), "abc;-;12.500000");
  EXPECT_EQ(core_.GetFirstRowValue(row, u"", u"-"), 0);
  EXPECT_TRUE(row.empty());

  d.decimalsList = u",,2";
  d.columnFormats = u"TU000F0020,,";
  ASSERT_EQ(core_.SetSelectList(d.loadedSelectList, true), 1);
  ASSERT_EQ(core_.GetFirstRowValue(row, u";", u"-"), 1);
  EXPECT_EQ(U8(row), "ABC;-;12.50");
  d.decimalsList = u"";
  d.columnFormats = u",,N%U6.2";
  Sqlite("UPDATE N SET X = -12.5;");
  ASSERT_EQ(core_.SetSelectList(d.loadedSelectList, true), 1);
  ASSERT_EQ(core_.GetFirstRowValue(row, u"|", u""), 1);
  EXPECT_EQ(U8(row), "abc||  -1250");
  // While a wizard runs the values come as the source gives them.
  core_.SetWizardRunning(true);
  ASSERT_EQ(core_.GetFirstRowValue(row, u"|", u""), 1);
  EXPECT_EQ(U8(row), "abc||-12.500000");
  core_.SetWizardRunning(false);

  std::u16string fields;
  EXPECT_EQ(core_.ExecuteQueryReturnFields(u"SELECT S, X AS Y FROM N", true, fields), 1);
  EXPECT_EQ(U8(fields), "S,Y");
  ASSERT_EQ(core_.GetFirstRowValue(row, u"|", u""), 1);
  EXPECT_EQ(U8(row), "abc|-12.500000");
  EXPECT_EQ(core_.ExecuteQueryReturnFields(u"SELECT nothing FROM nowhere", false, fields), 0);
  EXPECT_TRUE(fields.empty());
}

TEST_F(CoreSqlite, CountAndFilters) {
  SourceDefinition& d = core_.Main().definition;
  ASSERT_EQ(core_.SetSelectList(u"[T].[A],[T].[B]", false), 1);
  d.storedFilter = u"[T].[A] > 1";
  EXPECT_EQ(core_.GetNoRecords(), 1);
  d.storedFilter.clear();
  EXPECT_EQ(core_.GetNoRecords(), 2);

  EXPECT_EQ(core_.ApplyFilter(u" [T].[A] = 2 ,"), 1);
  // Blanks, then commas come off the ends.
  EXPECT_EQ(U8(core_.Main().LastQuery()), "SELECT [T].[A],[T].[B] FROM [T] WHERE [T].[A] = 2 ");
  // An empty filter runs without WHERE and keeps the filter in force.
  EXPECT_EQ(core_.ApplyFilter(u"  "), 1);
  EXPECT_EQ(U8(core_.Main().LastQuery()), "SELECT [T].[A],[T].[B] FROM [T]");
  EXPECT_EQ(core_.PreExecuteQuery(), 1);
  EXPECT_EQ(U8(core_.Main().LastQuery()), "SELECT [T].[A],[T].[B] FROM [T] WHERE [T].[A] = 2");
  std::u16string row;
  ASSERT_EQ(core_.GetFirstRowValue(row, u";", u""), 1);
  EXPECT_EQ(U8(row), "2;two");
  EXPECT_EQ(core_.GetNextRowValue(row, u";", u""), 0);

  EXPECT_EQ(core_.ClearQuery(true, false), 1);
  EXPECT_EQ(core_.GetSqlQuery(row), 0);
  EXPECT_EQ(core_.ApplyFilter(u"[T].[A] = 1"), 0);
}

TEST_F(CoreSqlite, AliasesAndNames) {
  SourceDefinition& d = core_.Main().definition;
  d.loadedSelectList = u"[T].[A],[T].[B],[T].[C]";
  d.columnAliases = u"Nr, ,NrX";
  std::u16string text = u"Nr = 1 AND NrX > 2";
  core_.AliasesToNames(text);
  // Plain replacement: the alias inside the longer one is replaced too.
  EXPECT_EQ(U8(text), "[T].[A] = 1 AND [T].[A]X > 2");
  text = u"[T].[A] = 1 AND [T].[B] = 2";
  core_.NamesToAliases(text);
  EXPECT_EQ(U8(text), "Nr = 1 AND [T].[B] = 2");
}

TEST_F(CoreSqlite, BinaryValuesEqualPyodbc) {
  ASSERT_EQ(core_.SetSelectList(u"[pics].[id]", true), 1);
  std::string bytes(3000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  EXPECT_EQ(core_.PutBinaryValue(u"1", u"[pics].[img]", u"|", bytes.data(), bytes.size()), 1);
  std::string back(4000, 'x');
  EXPECT_EQ(core_.GetBinaryValue(u"1", u"[pics].[img]", u"|", back.data(), back.size()), 3000);
  back.resize(3000);
  EXPECT_EQ(back, bytes);
  std::string hex;
  for (unsigned char c : bytes) {
    static const char* k = "0123456789ABCDEF";
    hex += k[c >> 4];
    hex += k[c & 15];
  }
  EXPECT_EQ(test::PyodbcRows(Plain(), "SELECT img FROM pics WHERE id = 1"), (test::Rows{{hex}}));
  EXPECT_EQ(core_.GetBinaryValue(u"2", u"[pics].[img]", u"|", back.data(), back.size()), -1);
  EXPECT_EQ(core_.GetBinaryValue(u"1 OR 1=1", u"[pics].[img]", u"|", back.data(), back.size()), -1);
}

TEST_F(CoreSqlite, ConnectionRecords) {
  // Read-only: the driver refuses a write.
  ASSERT_EQ(Open(u"#$"), 1);
  EXPECT_EQ(core_.Main().readOnly, 1);
  EXPECT_EQ(core_.ExecuteStatement(u"INSERT INTO U VALUES(2, 'ro')"), 0);
  EXPECT_EQ(Sqlite("SELECT COUNT(*) FROM U;"), "1\n");
  ASSERT_EQ(Open(u"##"), 1);
  EXPECT_EQ(core_.ExecuteStatement(u"INSERT INTO U VALUES(2, 'rw')"), 1);
  EXPECT_EQ(Sqlite("SELECT COUNT(*) FROM U;"), "2\n");

  // An unknown kind leaves the open source open and the error text empty.
  DbIfConnection unknown;
  unknown.kind = 3;
  char16_t error[8] = {u'x'};
  EXPECT_EQ(core_.OpenConnection(unknown, error, 8), 0);
  EXPECT_EQ(error[0], u'\0');
  EXPECT_TRUE(core_.Main().IsConnected());

  // A failed connection writes no more than the caller's room, terminator included.
  char16_t small[12];
  std::fill(std::begin(small), std::end(small), u'#');
  EXPECT_EQ(core_.OpenConnection(RawRecord(u"##Driver={No Such Driver};"), small, 10), 0);
  EXPECT_EQ(std::u16string(small), u"DSBRIDGE ");
  EXPECT_EQ(small[10], u'#');
  EXPECT_FALSE(core_.Main().IsConnected());
}

}  // namespace
}  // namespace dsbridge

namespace dsbridge {
namespace {

// No SQL Server runs here and no packaged tool writes Access files: the kinds are tested
// to their failure through the FreeTDS and MDB Tools drivers.
TEST(ConnectionKinds, ServerAndAccessFailClearly) {
  tdb::UseTestOdbcConfig();
  test::TracedCore trace;
  DbIfConnection r;
  r.kind = 0;
  const std::u16string server = u"127.0.0.1", db = u"D1", user = u"sa", pw = u"Se;cret}";
  std::copy(server.begin(), server.end(), r.name);
  std::copy(db.begin(), db.end(), r.database);
  std::copy(user.begin(), user.end(), r.user);
  std::copy(pw.begin(), pw.end(), r.password);
  r.useCredentials = 1;
  char16_t error[2000] = {};
  EXPECT_EQ(trace.core.OpenConnection(r, error, 2000), 0);
  EXPECT_EQ(U8(error).rfind("DSBRIDGE Error:\r\n", 0), 0u) << U8(error);
  EXPECT_NE(U8(trace.core.Main().connectString).find("DRIVER=FreeTDS;Server=127.0.0.1;"), std::string::npos);
  EXPECT_EQ(trace.Text().find("Se;cret"), std::string::npos);

  testsupport::TempFolder folder;
  DbIfConnection access;
  access.kind = 1;
  const std::u16string file = U16((folder / "missing.mdb").string());
  std::copy(file.begin(), file.end(), access.name);
  EXPECT_EQ(trace.core.OpenConnection(access, error, 2000), 0);
  EXPECT_EQ(U8(trace.core.Main().connectString).rfind("Driver={MDBTools};Dbq=", 0), 0u);
  EXPECT_FALSE(trace.core.Main().IsConnected());
}

}  // namespace
}  // namespace dsbridge
