// A record set of the module as the rows of a data view.
#pragma once
#include <memory>

#include "modules/dblink/odbc/CMyRecordset.h"
#include "modules/dblink/ui/RowSource.h"

namespace dblink {

// Adapts a record set to the RowSource cursor by handing each call on to it, so the view and the
// record set share one position. The object owns the record set, which must not be null. A reader
// calls MoveToFirst, then Read and MoveToNext until AtEnd.
class RecordsetRows : public RowSource {
 public:
  explicit RecordsetRows(std::unique_ptr<odbc::CMyRecordset> recordset) : recordset_(std::move(recordset)) {}
  int FieldCount() const override { return recordset_->FieldCount(); }
  int RecordCount() const override { return recordset_->RecordCount(); }
  std::u16string ColumnName(int column) const override;
  void MoveToFirst() override { recordset_->MoveToFirst(); }
  void MoveToNext() override { recordset_->MoveToNext(); }
  bool AtEnd() const override { return recordset_->AtEnd(); }
  void Read(int column, std::u16string& value) override;

 private:
  std::unique_ptr<odbc::CMyRecordset> recordset_;
};

}  // namespace dblink
