#include "engine/label/NewDb.h"

int CNewDb::ReadFirstRecord(int) {
  if (rows_.empty()) return 0;
  current_ = 0;
  PutRawRowDataIntoRecord(rows_[0]);
  return 1;
}

int CNewDb::ReadNextRecord() {
  if (current_ >= recordCount_ - 1 || current_ + 1 >= int(rows_.size())) return 0;
  ++current_;
  PutRawRowDataIntoRecord(rows_[current_]);
  return 1;
}

int CNewDb::ReadPreviousRecord() {
  if (current_ <= 0) return 0;
  --current_;
  PutRawRowDataIntoRecord(rows_[current_]);
  return 1;
}

int CNewDb::ReadLastRecord() {
  if (rows_.empty()) return 0;
  current_ = int(rows_.size()) - 1;
  PutRawRowDataIntoRecord(rows_[current_]);
  return 1;
}

int CNewDb::ReadGivenRecord(int index) {
  if (recordCount_ <= 0 || index < 0 || index >= recordCount_ || index >= int(rows_.size())) return 0;
  if (index == current_) return 1;
  current_ = index;
  PutRawRowDataIntoRecord(rows_[current_]);
  return 1;
}

int CNewDb::GetNoLabelColumn() { return -1; }

std::u16string CNewDb::ColumnValue(int index) const {
  return index >= 0 && index < int(columns_.size()) ? columns_[index].value : std::u16string();
}

void CNewDb::PutRawRowDataIntoRecord(const std::u16string&) {}
