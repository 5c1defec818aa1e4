// The records of a connection's query or of a user statement. Two modes, fixed at
// creation: the record set mode reads every value as the driver's own text; the direct
// mode (SQLite) reads typed values through a DirectOdbcStatement and writes them in fixed
// forms. Both count the connection's query when they open.
#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "modules/dblink/odbc/DirectOdbcStatement.h"
#include "modules/dblink/odbc/OdbcDatabase.h"

namespace dblink::odbc {

// A driver error while reading a value.
class DbException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How the records of the connection's query are counted: by "select count(*)" on its
// table, or, for a query of the user's, by walking all of its rows.
struct CountQuery {
  std::u16string statement;
  bool walk = false;
};

class CMyRecordset {
 public:
  CMyRecordset(OdbcDatabase& db, bool directMode, CountQuery count);
  ~CMyRecordset();
  CMyRecordset(const CMyRecordset&) = delete;
  CMyRecordset& operator=(const CMyRecordset&) = delete;

  // Counts the records, then runs the statement. False with the driver's message when the
  // statement cannot run.
  bool Open(const std::u16string& statement, std::u16string* error = nullptr);
  int CountRecords();

  bool DirectMode() const { return direct_; }
  int RecordCount() const { return recordCount_; }
  const std::u16string& Statement() const { return statement_; }

  // Positioning as the entry points walk a record set.
  void MoveToFirst();
  void MoveToNext();
  bool AtEnd() const;
  int FieldCount() const;

  // The current row's value of a column (from 0) as text; false when reading it raised a
  // driver error (the value is then empty). A null value is an empty text.
  bool GetFieldValue(int column, std::u16string& value) const;
  // The same added to the end of `out` (the record texts are written so).
  bool AppendFieldValue(int column, std::u16string& out) const {
    if (!direct_) return AppendRecordsetValue(column, out);
    if (const CDBColumn* c = directStmt_.Column(column)) c->AppendValue(out);
    return true;
  }
  // The same, raising DbException for a value whose read failed.
  std::u16string GetFieldValue(int column) const;
  // Name and SQL data type of a column; false for a column that does not exist.
  bool GetColumnInfoByIndex(int column, std::u16string& name, int& sqlType) const;

 private:
  struct Field {
    std::u16string name;
    int sqlType = 0;
  };
  bool ExecuteRecordset(std::u16string* error);
  bool AppendRecordsetValue(int column, std::u16string& out) const;
  void FetchRecordsetRow();

  OdbcDatabase& db_;
  bool direct_;
  CountQuery count_;
  std::u16string statement_;
  int currentRecord_ = 0;
  int recordCount_ = 0;
  DirectOdbcStatement directStmt_;

  // Record set mode.
  plat::odbc::OdbcHandle stmt_;
  std::vector<Field> fields_;
  std::vector<std::u16string> values_;
  std::vector<bool> valueOk_;
  bool eof_ = true;
  bool onFirst_ = false;
};

}  // namespace dblink::odbc
