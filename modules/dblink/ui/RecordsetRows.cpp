/*
 * Reads column names and field values out of a record set for a data view, and opens a
 * connection's query as such rows.
 */
#include "modules/dblink/ui/RecordsetRows.h"

#include "modules/dblink/odbc/DatabaseConnection.h"
#include "modules/dblink/services/FieldRead.h"

namespace dblink {

std::u16string RecordsetRows::ColumnName(int column) const {
  std::u16string name;
  int type = 0;
  recordset_->GetColumnInfoByIndex(column, name, type);
  return name;
}

void RecordsetRows::Read(int column, std::u16string& value) { ReadFieldCatchingErrors(*recordset_, column, value); }

std::unique_ptr<RowSource> OpenQueryRows(DatabaseConnection& connection) {
  auto recordset = connection.BuildSelectStatement(0);
  // Null is passed on here because the RecordsetRows methods use recordset_ unchecked.
  if (!recordset) return nullptr;
  return std::make_unique<RecordsetRows>(std::move(recordset));
}

}  // namespace dblink
