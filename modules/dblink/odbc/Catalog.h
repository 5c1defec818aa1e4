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

// Deletes every field; the second also gives back the list's storage.
void DeleteDbFields(DbFieldList& list);
void DestroyDbFieldList(DbFieldList& list);

// Takes the entry at a zero-based position out of a list without deleting it; false for a
// position outside the list.
template <class T>
bool RemovePtrListItemAt(std::vector<std::unique_ptr<T>>& list, int position, std::unique_ptr<T>* taken = nullptr) {
  if (position < 0 || static_cast<std::size_t>(position) >= list.size()) return false;
  auto it = list.begin() + position;
  if (taken)
    *taken = std::move(*it);
  else
    it->release();  // the caller keeps the entry through its own pointer
  list.erase(it);
  return true;
}

// Replaces the list with the columns of one table.
void FillFieldList(odbc::OdbcDatabase& db, const std::u16string& table, DbFieldList& list);

}  // namespace dblink
