#include "designer/datadialogs/database/tests/AliasFixture.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testsupport/TextConvert.h"
#include "testsupport/db/OdbcTestConfig.h"

namespace dbtest {

AliasStore::AliasStore() {
  testsupport::db::UseTestOdbcConfig();
  db = folder.path() / "shop.db";
}

void AliasStore::Sql(const std::string& sql) const {
  int status = 0;
  const std::string out = testsupport::RunCommand(
      "sqlite3 -batch " + testsupport::ShellQuote(db.string()) + " " + testsupport::ShellQuote(sql) + " 2>&1", &status);
  ASSERT_EQ(status, 0) << out;
}

testsupport::db::Rows AliasStore::Rows(const std::string& sql) const { return testsupport::db::SqliteRows(db, sql); }

void AliasStore::WriteAlias(const std::string& name, const std::string& columns, const std::string& filter,
                            const std::string& tables, const std::string& custom,
                            const std::string& aliases) const {
  std::ofstream out(folder.path() / "dsbridge.ini", std::ios::app | std::ios::binary);
  out << "[" << name << "]\r\n"
      << "Database=shop\r\n"
      << "ConnectionString=ODBC;Driver={SQLite3 ODBC Driver};Database=" << db.string() << ";\r\n"
      << "Tables=" << tables << "\r\n"
      << "Columns=" << columns << "\r\n"
      << "NoDecimals=\r\n"
      << "Filter=" << filter << "\r\n"
      << "Unicode=0\r\n"
      << "ColumnAliases=" << aliases << "\r\n"
      << "ColumnFormats=\r\n"
      << "CustomColumnSettings=" << custom << "\r\n";
}

std::u16string AliasStore::Folder() const { return testsupport::text::U16(folder.path().string()); }

void MakeOrders(const AliasStore& store, int bigRows) {
  std::string sql = "CREATE TABLE Orders(Id INTEGER, Name TEXT, Qty INTEGER);";
  for (int i = 1; i <= 25; ++i) {
    std::string name = i == 11 ? "a|b" : i == 12 ? "  lead" : i == 13 ? "xAB" : "N" + std::to_string(i);
    sql += "INSERT INTO Orders VALUES(" + std::to_string(i) + ",'" + name + "'," + std::to_string(i % 4 + 1) + ");";
  }
  sql += "CREATE TABLE Big(Id INTEGER, Name TEXT);"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
         std::to_string(bigRows) + ") INSERT INTO Big SELECT i, 'row' || i FROM n;";
  store.Sql(sql);
}

}  // namespace dbtest
