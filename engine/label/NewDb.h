// The label's own record set: a named database connection of the database connection
// module, its column list, every row kept in memory as text, and the current row split
// into the columns.
#pragma once
#include <string>
#include <vector>

#include "engine/label/LabelMembers.h"

class CNewDb : public CLabelMember {
 public:
  using CLabelMember::CLabelMember;

  int GetNoFields() const { return int(columns_.size()); }
  int GetNoRecords() const { return recordCount_; }
  int GetCurRecord() const { return current_; }
  int ReadFirstRecord(int requery);
  int ReadNextRecord();
  int ReadPreviousRecord();
  int ReadLastRecord();
  int ReadGivenRecord(int index);
  // The index of the column that the connection's "NoLabels" setting names; -1 when none.
  int GetNoLabelColumn();
  // The current value of a column by index; empty past the end.
  std::u16string ColumnValue(int index) const;

 protected:
  struct Column {
    std::u16string name;
    int binary = 0;
    int type = 0;
    std::u16string value;
  };
  // Splits a row into the columns.
  void PutRawRowDataIntoRecord(const std::u16string& row);

  int recordCount_ = 0;
  int current_ = 0;
  std::vector<Column> columns_;
  std::vector<std::u16string> rows_;
};
