// A SQLite database made with the sqlite3 tool and data-source aliases over it in the alias
// store "dsbridge.ini" of a temporary folder, reached through the SQLite ODBC driver.
#pragma once
#include <filesystem>
#include <string>

#include "testsupport/TempFolder.h"
#include "testsupport/db/ClientRows.h"

namespace dbtest {

struct AliasStore {
  AliasStore();
  // Runs SQL on the database through the sqlite3 tool.
  void Sql(const std::string& sql) const;
  // The rows of a query as the sqlite3 tool prints them.
  testsupport::db::Rows Rows(const std::string& sql) const;
  // Adds an alias section to the store.
  void WriteAlias(const std::string& name, const std::string& columns, const std::string& filter,
                  const std::string& tables = "", const std::string& custom = "",
                  const std::string& aliases = "") const;
  std::u16string Folder() const;

  testsupport::TempFolder folder;
  std::filesystem::path db;
};

// The table Orders(Id, Name) of 25 rows: Name of Id 11 holds "|", of 12 leading blanks, of 13
// "xAB"; and the table Big(Id, Name) of `bigRows` rows.
void MakeOrders(const AliasStore& store, int bigRows = 601);

}  // namespace dbtest
