// The records a data view reads: a forward cursor over the connection's query with its
// counted total. Kept free of the ODBC headers so that the list controls can use it.
#pragma once
#include <memory>
#include <string>

class DatabaseConnection;

namespace dblink {

class RowSource {
 public:
  virtual ~RowSource() = default;
  virtual int FieldCount() const = 0;
  // The counted number of records (the cursor may deliver another number).
  virtual int RecordCount() const = 0;
  virtual std::u16string ColumnName(int column) const = 0;
  virtual void MoveToFirst() = 0;
  virtual void MoveToNext() = 0;
  virtual bool AtEnd() const = 0;
  // The current record's value; a value that cannot be read is empty.
  virtual void Read(int column, std::u16string& value) = 0;
};

// The connection's query opened for viewing (no row limit); null when it cannot be opened.
std::unique_ptr<RowSource> OpenQueryRows(DatabaseConnection& connection);

}  // namespace dblink
