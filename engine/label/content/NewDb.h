// The label's own record set: a named database connection of the database connection
// module, its column list, every row kept in memory as text, and the current row split
// into the columns. Moving between records splits the kept text without asking the
// module again.
#pragma once
#include <string>
#include <vector>

#include "engine/label/content/RecordSet.h"

struct DbConHandleBlock;

class CNewDb : public CRecordSet {
 public:
  static constexpr int kValueChars = 16384;  // a column value, without the terminator
  static constexpr int kColumnNameChars = 200;
  static constexpr int kRowChars = 262144;

  using CRecordSet::CRecordSet;
  ~CNewDb() override;

  // Opens the module session once; 1 with a session.
  int Init(const char16_t* workFolder, const char16_t* moduleFolder) override;
  int HasSession() const override { return session_ != nullptr; }
  // The connection value; 0 on failure.
  int OpenConnection(const char16_t* name) override { return OpenConnectionGetFirstRecData(name, nullptr); }
  // With a row buffer (kRowChars characters) the rows are fetched and the first row's raw
  // text copied into it without making it current.
  int OpenConnectionGetFirstRecData(const char16_t* name, char16_t* firstRow);
  void CloseConnection() override;
  int RefillAllBufferedRecords(const char16_t* name);
  int Connected() const override { return connection_; }

  int GetNoFields() const override { return session_ ? int(columns_.size()) : 0; }
  int GetNoRecords() const override { return session_ ? recordCount_ : 0; }
  int GetCurRecord() const override { return session_ ? current_ : 0; }
  int EnumDbFields(int* index, char16_t* name) override;
  int GetColumnType(const char16_t* name);
  int CheckIfBinaryData(const char16_t* name) override;
  // The index of the column that the connection's "NoLabels" setting names; -1 when none.
  int GetNoLabelColumn() override;
  std::u16string GetTableName();
  static std::u16string MakeBracketString(const std::u16string& text);
  // The column index: an exact name, or the part after "].[" without regard to case; -1.
  int FindField(const char16_t* name) const override;

  int ReadFirstRecord(int requery) override;
  int ReadNextRecord() override;
  // 0 on the first record (there is none before it).
  int ReadPreviousRecord() override;
  int ReadLastRecord() override;
  int ReadGivenRecord(int index) override;

  // value holds kValueChars + 1 characters.
  int GetTextData(const char16_t* column, char16_t* value) override;
  int GetTextRecord(std::vector<std::u16string>& list) override;
  int GetBinaryData(const char16_t*, void** data) {
    if (data) *data = nullptr;
    return 0;
  }
  int GetFirstRowValue(char16_t* out, int size, char16_t separator, int requery);
  int GetNextRowValue(char16_t* out, int size, char16_t separator);
  int ExecuteQueryReturnData(const char16_t* sql);
  int ExecuteQueryNoDataReturn(const char16_t* sql);

  // The current value of a column by index; empty past the end.
  std::u16string ColumnValue(int index) const override;
  std::u16string ColumnName(int index) const;
  // Splits a row into the columns (public for the tests of the splitting rules).
  void PutRawRowDataIntoRecord(const std::u16string& row);
  void SetColumnsForTest(const std::vector<std::u16string>& names);

 private:
  struct Column {
    std::u16string name;
    int binary = 0;
    int type = 0;
    std::u16string value;
  };
  int ReadFirstRecordToBuffer(char16_t* text);
  // The columns' types, from the module's open query (a new one when none is open).
  void ReadColumnTypes();
  void BuildColumns(const std::u16string& list);
  int CopyRecordData(char16_t* out, int size, char16_t separator) const;
  void MakeCurrent(int index);

  DbConHandleBlock* session_ = nullptr;
  int connection_ = 0;
  int recordCount_ = 0;
  int current_ = 0;
  int countKnown_ = 0;
  std::vector<Column> columns_;
  std::vector<std::u16string> rows_;
};
