// Record sets on PostgreSQL and MariaDB servers started for this test program, checked
// against what the servers' own command-line clients print.
#include <gtest/gtest.h>

#include <algorithm>

#include "modules/dblink/odbc/CMyRecordset.h"
#include "modules/dblink/odbc/Catalog.h"
#include "platform/text/Codepage.h"
#include "testsupport/db/DbServers.h"
#include "testsupport/db/OdbcTestConfig.h"
#include "testsupport/db/ClientRows.h"
#include "testsupport/TextConvert.h"

namespace dblink::odbc {
namespace {

namespace tdb = testsupport::db;

using namespace testsupport::text;

const char* kFill =
    "CREATE TABLE orders(id INTEGER PRIMARY KEY, name VARCHAR(40), price DOUBLE PRECISION, made TIMESTAMP, "
    "amount NUMERIC(10,2));"
    "CREATE VIEW cheap AS SELECT id FROM orders WHERE price < 2;"
    "INSERT INTO orders VALUES(1,'Apple|Pie',1.5,'2024-01-26 09:05:03',12.50);"
    "INSERT INTO orders VALUES(2,'Gr\u00fcn \u20ac',2.25,'2023-12-31 23:59:59',-7.00);"
    "INSERT INTO orders VALUES(3,NULL,NULL,NULL,NULL);"
    "INSERT INTO orders VALUES(4,'it''s [x]',100000,'1999-01-01 12:00:00',0.01);";

void CheckRows(OdbcDatabase& db, const std::vector<std::vector<std::string>>& expected) {
  CMyRecordset rs(db, false, {u"select count(*) from [orders]", false});
  std::u16string error;
  ASSERT_TRUE(rs.Open(u"SELECT  [id], [name], [price], [made], [amount] FROM [orders] ORDER BY [id] ;", &error))
      << U8(error);
  EXPECT_EQ(rs.RecordCount(), 4);
  ASSERT_EQ(rs.FieldCount(), 5);
  std::size_t n = 0;
  for (rs.MoveToFirst(); !rs.AtEnd(); rs.MoveToNext(), ++n) {
    ASSERT_LT(n, expected.size());
    for (int c = 0; c < 5; ++c) {
      SCOPED_TRACE(::testing::Message() << "row " << n << " column " << c);
      std::u16string v;
      EXPECT_TRUE(rs.GetFieldValue(c, v));
      EXPECT_EQ(U8(v), expected[n][static_cast<std::size_t>(c)]);
    }
  }
  EXPECT_EQ(n, expected.size());
  // Moving to the first record again starts over.
  rs.MoveToFirst();
  std::u16string v;
  ASSERT_FALSE(rs.AtEnd());
  rs.GetFieldValue(0, v);
  EXPECT_EQ(U8(v), "1");
}

void CheckCatalogue(OdbcDatabase& db) {
  DbTableList tables;
  FillTableList(db, 1, nullptr, tables);
  std::vector<std::string> names;
  for (const auto& t : tables) {
    names.push_back(U8(t->name));
    std::string schema = U8(t->schema);
    std::transform(schema.begin(), schema.end(), schema.begin(), ::tolower);
    EXPECT_NE(schema, "information_schema");
    EXPECT_NE(schema, "pg_catalog");
    EXPECT_NE(U8(t->catalog), "mysql");
    EXPECT_NE(U8(t->catalog), "performance_schema");
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"cheap", "orders"}));
  DbFieldList fields;
  FillFieldList(db, u"orders", fields);
  ASSERT_EQ(fields.size(), 5u);
  EXPECT_EQ(U8(fields[1]->columnName), "name");
  EXPECT_EQ(fields[1]->columnSize, 40);
}

TEST(ServerRecordset, PostgreSql) {
  tdb::UseTestOdbcConfig();
  tdb::PostgresServer server;
  server.Start();
  server.Exec(kFill);
  OdbcDatabase db;
  std::u16string error;
  ASSERT_TRUE(db.Open(
      U16(std::string("Driver={") + tdb::kPostgresDriver + "};Server=127.0.0.1;Port=" + std::to_string(server.port()) +
          ";Database=" + tdb::kDatabase + ";Uid=" + tdb::kUser + ";Pwd=" + tdb::kPassword + ";"),
      true, &error))
      << U8(error);
  EXPECT_EQ(U8(db.IdentifierQuoteChar()), "\"");
  auto expected =
      tdb::SplitRows(server.Exec("SELECT id, name, price, made, amount FROM orders ORDER BY id"), '\n', '\x1f');
  CheckRows(db, expected);
  CheckCatalogue(db);
  EXPECT_FALSE(db.ExecuteSql(u"UPDATE nowhere SET a = 1", &error));
  EXPECT_NE(U8(error).find("nowhere"), std::string::npos) << U8(error);
}

TEST(ServerRecordset, MariaDb) {
  tdb::UseTestOdbcConfig();
  tdb::MariaDbServer server;
  server.Start();
  server.Exec(kFill);
  OdbcDatabase db;
  std::u16string error;
  ASSERT_TRUE(db.Open(
      U16(std::string("Driver={") + tdb::kMariaDbDriver + "};Server=127.0.0.1;Port=" + std::to_string(server.port()) +
          ";Database=" + tdb::kDatabase + ";Uid=" + tdb::kUser + ";Pwd=" + tdb::kPassword + ";"),
      true, &error))
      << U8(error);
  EXPECT_EQ(U8(db.IdentifierQuoteChar()), "`");
  auto expected =
      tdb::SplitRows(server.Exec("SELECT id, name, price, made, amount FROM orders ORDER BY id"), '\n', '\t', "NULL");
  CheckRows(db, expected);
  CheckCatalogue(db);
}

}  // namespace
}  // namespace dblink::odbc
