// Direct-mode record sets on the SQLite ODBC driver, checked against the sqlite3 tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "modules/dblink/odbc/CMyRecordset.h"
#include "modules/dblink/odbc/Catalog.h"
#include "platform/text/Codepage.h"
#include "testsupport/TempFolder.h"
#include "testsupport/db/OdbcTestConfig.h"
#include "testsupport/db/ClientRows.h"
#include "testsupport/TextConvert.h"

namespace dblink::odbc {
namespace {

using testsupport::RunCommand;
using testsupport::ShellQuote;

using namespace testsupport::text;

std::u16string SqliteConnect(const std::filesystem::path& file) {
  return U16(std::string("Driver=") + testsupport::db::kSqliteDriver + ";Database=" + file.string() +
             ";StepAPI=0;SyncPragma=;NoTXN=0;Timeout=;ShortNames=0;LongNames=0;NoCreat=0;NoWCHAR=0;LoadExt=;");
}

void Sqlite(const std::filesystem::path& file, const std::string& sql) {
  int status = 0;
  std::string out =
      RunCommand("sqlite3 -batch " + ShellQuote(file.string()) + " " + ShellQuote(sql) + " 2>&1", &status);
  ASSERT_EQ(status, 0) << out;
}

// Rows as the sqlite3 tool prints them, fields split at the unit separator.
std::string AsDouble(const std::string& s) {
  if (s.empty()) return s;
  char buf[512];
  std::snprintf(buf, sizeof buf, "%f", std::strtod(s.c_str(), nullptr));
  return buf;
}

// Every row of an opened record set from the first, each value as UTF-8.
std::vector<std::vector<std::string>> AllRows(CMyRecordset& rs) {
  std::vector<std::vector<std::string>> rows;
  for (rs.MoveToFirst(); !rs.AtEnd(); rs.MoveToNext()) {
    rows.emplace_back();
    for (int c = 0; c < rs.FieldCount(); ++c) {
      std::u16string v;
      EXPECT_TRUE(rs.GetFieldValue(c, v));
      rows.back().push_back(U8(v));
    }
  }
  return rows;
}

class SqliteRecordset : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::db::UseTestOdbcConfig();
    file_ = folder_ / "shop.db";
    Sqlite(file_,
           "CREATE TABLE orders(id INTEGER PRIMARY KEY, name TEXT, price DOUBLE, made TIMESTAMP, qty INTEGER);"
           "CREATE VIEW cheap AS SELECT id FROM orders WHERE price < 2;"
           "INSERT INTO orders VALUES(1,'Apple|Pie',1.5,'2024-01-26 09:05:03',5000000000);"
           "INSERT INTO orders VALUES(2,'Say \"\"hi\"\"',2.25,'2023-12-31 23:59:59',-7);"
           "INSERT INTO orders VALUES(3,NULL,NULL,NULL,NULL);"
           "INSERT INTO orders VALUES(4,'Gr\u00fcn \u20ac',-0.125,'2000-02-29 00:00:00',0);"
           "INSERT INTO orders VALUES(5,'it''s [x]',100000,'1999-01-01 12:00:00',42);");
    ASSERT_TRUE(db_.Open(SqliteConnect(file_), true));
  }

  // The rows of a direct-mode record set on `query` against those the sqlite3 tool reads
  // on the same query (SQLite takes the bracketed names too), the `reals` columns as
  // printf's "%f" writes them.
  void ExpectTheToolsRows(const std::string& query, std::initializer_list<std::size_t> reals, std::size_t rows) {
    CMyRecordset rs(db_, true, {});
    ASSERT_TRUE(rs.Open(U16(query)));
    const auto got = AllRows(rs);
    auto expected = testsupport::db::SqliteRows(file_, query);
    for (auto& row : expected)
      for (std::size_t c : reals) row[c] = AsDouble(row[c]);
    ASSERT_EQ(got.size(), rows);
    EXPECT_EQ(got, expected);
  }

  testsupport::TempFolder folder_;
  std::filesystem::path file_;
  OdbcDatabase db_;
};

TEST_F(SqliteRecordset, EveryRowMatchesTheSqliteTool) {
  CMyRecordset rs(db_, true, {u"select count(*) from \"orders\"", false});
  std::u16string error;
  ASSERT_TRUE(rs.Open(u"SELECT  [id], [name], [price], [made], [qty] FROM [orders] ;", &error)) << U8(error);
  auto expected = testsupport::db::SqliteRows(file_, "SELECT id, name, price, made, qty FROM orders");
  EXPECT_EQ(rs.RecordCount(), 5);
  ASSERT_EQ(expected.size(), 5u);
  ASSERT_EQ(rs.FieldCount(), 5);
  std::size_t n = 0;
  for (rs.MoveToFirst(); !rs.AtEnd(); rs.MoveToNext(), ++n) {
    ASSERT_LT(n, expected.size());
    auto want = expected[n];
    want[2] = AsDouble(want[2]);
    // Doubled quotes stay as they are stored.
    for (int c = 0; c < 5; ++c) {
      SCOPED_TRACE(::testing::Message() << "row " << n << " column " << c);
      std::u16string v;
      EXPECT_TRUE(rs.GetFieldValue(c, v));
      EXPECT_EQ(U8(v), want[static_cast<std::size_t>(c)]);
    }
  }
  EXPECT_EQ(n, expected.size());
  std::u16string name;
  int type = 0;
  ASSERT_TRUE(rs.GetColumnInfoByIndex(3, name, type));
  EXPECT_EQ(U8(name), "made");
  EXPECT_EQ(type, SQL_TIMESTAMP);
  ASSERT_TRUE(rs.GetColumnInfoByIndex(1, name, type));
  EXPECT_EQ(type, SQL_WCHAR);
  EXPECT_FALSE(rs.GetColumnInfoByIndex(5, name, type));
}

// SQLite keeps any value in any column: one that does not fit the declared type comes
// back as it is stored, not empty (as NULL would) nor cut.
TEST_F(SqliteRecordset, ValuesThatDoNotFitTheirTypeComeAsStored) {
  Sqlite(
      file_,
      "CREATE TABLE odd(id INTEGER, i INTEGER, r REAL, d DOUBLE, t TIMESTAMP, dt DATE, b BIGINT);"
      "INSERT INTO odd VALUES(1, 'abc', 'xyz', '1,5', 'not a date', 'soon', '12x');"
      "INSERT INTO odd VALUES(2, '3.75', '', '1.2.3', '2024-13-01 00:00:00', '2024-02-30x', '2^63');"
      "INSERT INTO odd VALUES(3, '+17', '2.5', '1e3', '2024-02-29T23:59:58.25', '2024-02-29', '-9223372036854775808');"
      "INSERT INTO odd VALUES(4, 'Gr\u00fcn', '\u20ac', NULL, '12:30', '2024-02-29 10:00:00', 0);");
  CMyRecordset rs(db_, true, {});
  ASSERT_TRUE(rs.Open(u"SELECT [id], [i], [r], [d], [t], [dt], [b] FROM [odd] ORDER BY [id]"));
  // What the sqlite3 tool stores, and what fits the declared type in its fixed form.
  const std::vector<std::vector<std::string>> expected = {
      {"1", "abc", "xyz", "1,5", "not a date", "soon", "12x"},
      {"2", "3.75", "", "1.2.3", "2024-13-01 00:00:00", "2024-02-30x", "2^63"},
      {"3", "17", "2.500000", "1000.000000", "2024-02-29 23:59:58", "2024-02-29", "-9223372036854775808"},
      {"4", "Gr\u00fcn", "\u20ac", "", "0000-00-00 12:30:00", "2024-02-29", "0"},
  };
  const auto got = AllRows(rs);
  EXPECT_EQ(got, expected);
  // The stored texts are those the sqlite3 tool reads.
  auto stored = testsupport::db::SqliteRows(file_, "SELECT i, r FROM odd WHERE id <= 2 ORDER BY id");
  EXPECT_EQ(stored, (std::vector<std::vector<std::string>>{{"abc", "xyz"}, {"3.75", ""}}));
}

TEST_F(SqliteRecordset, RestartsAndReadsZeroesAfterTheEnd) {
  CMyRecordset rs(db_, true, {u"select count(*) from \"orders\"", false});
  ASSERT_TRUE(rs.Open(u"SELECT [id], [made] FROM [orders] WHERE [id] >= 4"));
  rs.MoveToFirst();
  rs.MoveToNext();
  rs.MoveToNext();
  EXPECT_TRUE(rs.AtEnd());
  std::u16string v;
  rs.GetFieldValue(0, v);
  EXPECT_EQ(U8(v), "0");
  rs.GetFieldValue(1, v);
  EXPECT_EQ(U8(v), "0000-00-00 00:00:00");
  rs.MoveToFirst();
  ASSERT_FALSE(rs.AtEnd());
  rs.GetFieldValue(0, v);
  EXPECT_EQ(U8(v), "4");
}

TEST_F(SqliteRecordset, LongValuesComeWhole) {
  std::string big(100000, 'x');
  big[99999] = 'y';
  Sqlite(file_, "CREATE TABLE notes(id INTEGER, body TEXT); INSERT INTO notes VALUES(1, '" + big + "');");
  CMyRecordset rs(db_, true, {});
  ASSERT_TRUE(rs.Open(u"SELECT [body] FROM [notes]"));
  rs.MoveToFirst();
  ASSERT_FALSE(rs.AtEnd());
  std::u16string v;
  rs.GetFieldValue(0, v);
  EXPECT_EQ(v.size(), big.size());
  EXPECT_EQ(U8(v), big);
}

// Texts on either side of the length a fetch carries at once, ASCII or not, and reals
// with and without a whole number of millionths: each as the sqlite3 tool reads it, the
// reals as printf's "%f" writes them.
TEST_F(SqliteRecordset, TextsAndRealsOfEveryLengthComeAsTheToolReadsThem) {
  Sqlite(file_,
         "CREATE TABLE edge(id INTEGER, body TEXT, r REAL);"
         "WITH RECURSIVE n(i) AS (SELECT 250 UNION ALL SELECT i + 1 FROM n WHERE i < 260)"
         " INSERT INTO edge SELECT i, substr(replace(hex(zeroblob(i)), '00', 'ab'), 1, i), i * 0.001 FROM n;"
         "INSERT INTO edge VALUES(300, replace(hex(zeroblob(127)), '00', 'x') || '\u00fc', -0.0);"
         "INSERT INTO edge VALUES(301, 'caf\u00e9 \U0001F600', 0.1);"
         "INSERT INTO edge VALUES(302, '', 123456789.123457);"
         "INSERT INTO edge VALUES(303, NULL, 1e300);"
         "INSERT INTO edge VALUES(304, 'tab\there', -2.5e-7);"
         "INSERT INTO edge VALUES(305, 'x', 4503599627.370497);");
  ExpectTheToolsRows("SELECT [id], [body], [r] FROM [edge] ORDER BY [id]", {2}, 17);
}

// Reals in every form SQLite writes them: few or many decimals, whole, negative, below
// a millionth, with nine whole digits and with more, and with an exponent; each as
// printf's "%f" writes the value the sqlite3 tool reads.
TEST_F(SqliteRecordset, RealsOfEveryFormComeAsPrintfWritesThem) {
  Sqlite(file_,
         "CREATE TABLE reals(id INTEGER, d DOUBLE, f FLOAT);"
         "WITH RECURSIVE n(i) AS (SELECT -1500 UNION ALL SELECT i + 1 FROM n WHERE i < 1500)"
         " INSERT INTO reals SELECT i + 1500, i * 0.001, i / 7.0 FROM n;"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40)"
         " INSERT INTO reals SELECT 4000 + i, (1 << i) * 0.75 + 0.125, -(1 << i) / 1000000.0 FROM n;"
         "INSERT INTO reals VALUES(5000, 999999999.999999, -999999999.999999);"
         "INSERT INTO reals VALUES(5001, 1000000000.000001, 123456789.5);"
         "INSERT INTO reals VALUES(5002, 0.0000005, -0.0000015);"
         "INSERT INTO reals VALUES(5003, 0.1234565, 2.0000005);"
         "INSERT INTO reals VALUES(5004, 1e300, -1.5e-300);"
         "INSERT INTO reals VALUES(5005, 100, -0.0);"
         "INSERT INTO reals VALUES(5006, 0.30000000000000004, 1e15);");
  ExpectTheToolsRows("SELECT [id], [d], [f] FROM [reals] ORDER BY [id]", {1, 2}, 3001 + 40 + 7);
}

TEST_F(SqliteRecordset, CountsByWalkingAUserQuery) {
  CMyRecordset rs(db_, true, {u"select id from orders where id > 2", true});
  EXPECT_EQ(rs.CountRecords(), 3);
  CMyRecordset bad(db_, true, {u"select nothing from nowhere", false});
  EXPECT_EQ(bad.CountRecords(), 0);
}

TEST_F(SqliteRecordset, FailingStatementGivesTheDriverMessage) {
  CMyRecordset rs(db_, true, {});
  std::u16string error;
  EXPECT_FALSE(rs.Open(u"SELECT [nope] FROM [missing]", &error));
  EXPECT_NE(U8(error).find("missing"), std::string::npos) << U8(error);
}

TEST_F(SqliteRecordset, CataloguesListTablesViewsAndColumns) {
  DbTableList tables;
  EXPECT_EQ(FillTableList(db_, 16, nullptr, tables), 2);
  std::vector<std::string> names;
  for (const auto& t : tables) names.push_back(U8(t->name) + ":" + U8(t->type) + ":" + std::to_string(t->isView));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"cheap:VIEW:1", "orders:TABLE:0"}));
  int calls = 0;
  FillTableList(
      db_, 16,
      [&](const Cls_DBTable& t, int* include) {
        ++calls;
        *include = t.name == u"orders";
        return true;
      },
      tables);
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_GE(calls, 2);

  DbFieldList fields;
  FillFieldList(db_, u"orders", fields);
  ASSERT_EQ(fields.size(), 5u);
  EXPECT_EQ(U8(fields[3]->columnName), "made");
  EXPECT_EQ(U8(fields[3]->tableName), "orders");
  EXPECT_EQ(fields[0]->ordinalPosition, 1);
  FillFieldList(db_, u"missing", fields);
  EXPECT_TRUE(fields.empty());
}

}  // namespace
}  // namespace dblink::odbc
