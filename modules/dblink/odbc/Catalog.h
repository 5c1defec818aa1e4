// The table and column catalogues of an open database as lists of model entries.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modules/dblink/odbc/OdbcDatabase.h"

namespace dblink {

// One table or view of the open database.
class Cls_DBTable {
 public:
  // The five texts of one table catalogue row, in catalogue order, and the kind code.
  // The view and other-object flags are decided for every kind but 0 and 4 (Excel).
  Cls_DBTable(std::u16string catalog, std::u16string schema, std::u16string name, std::u16string type,
              std::u16string remarks, int kindCode);

  std::u16string catalog, schema, name, type, remarks;
  int view = 0;
  int otherObject = 0;
};

// One column of a table, from one row of the column catalogue.
struct Cls_DBField {
  std::u16string schema, catalog, columnName, tableName, typeName, remarks, defaultValue, nullableText;
  int columnSize = 0, bufferLength = 0, charOctetLength = 0, ordinalPosition = 0;
  int dataType = 0, decimalDigits = 0, radix = 0, nullable = 0, sqlDataType = 0, dateTimeSub = 0;
};

using DbTableList = std::vector<std::unique_ptr<Cls_DBTable>>;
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
