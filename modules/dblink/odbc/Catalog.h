// The table and column catalogues of an open database as lists of model entries.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modules/dblink/odbc/OdbcDatabase.h"
#include "modules/dblink/settings/DbModel.h"

namespace dblink {

// One column of a table, from one row of the column catalogue.
struct Cls_DBField {
  std::u16string schema, catalog, columnName, tableName, typeName, remarks, defaultValue, nullableText;
  int columnSize = 0, bufferLength = 0, charOctetLength = 0, ordinalPosition = 0;
  int dataType = 0, decimalDigits = 0, radix = 0, nullable = 0, sqlDataType = 0, dateTimeSub = 0;
};

using DbFieldList = std::vector<std::unique_ptr<Cls_DBField>>;

// A kind's table filter: returns true when it decides, and then sets *include.
using TableFilter = std::function<bool(const Cls_DBTable&, int* include)>;

// Replaces the list with the tables and views of the database. Without a deciding filter
// only objects of the types TABLE and VIEW outside the servers' system catalogues and
// schemas are kept. Returns the number of entries.
int FillTableList(odbc::OdbcDatabase& db, int kindCode, const TableFilter& filter, DbTableList& list);

// Replaces the list with the columns of one table.
void FillFieldList(odbc::OdbcDatabase& db, const std::u16string& table, DbFieldList& list);

}  // namespace dblink
