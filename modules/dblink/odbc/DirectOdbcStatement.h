// A statement run directly through ODBC, with every result column read into a value of
// its own after each fetch (the direct mode of record sets).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "modules/dblink/odbc/DbColumn.h"
#include "platform/odbc/OdbcApi.h"

namespace dblink::odbc {

class DirectOdbcStatement {
 public:
  DirectOdbcStatement(SQLHDBC dbc, std::u16string connectString)
      : dbc_(dbc), connectString_(std::move(connectString)) {}
  ~DirectOdbcStatement() { Close(); }
  DirectOdbcStatement(const DirectOdbcStatement&) = delete;
  DirectOdbcStatement& operator=(const DirectOdbcStatement&) = delete;

  // Cursor type 0 uses the default (dynamic). True when the statement executed.
  bool Execute(const std::u16string& sql, int cursorType);
  // Fetches in a direction (SQL_FETCH_NEXT, SQL_FETCH_FIRST, ...); true when a row came.
  bool FetchRecordRow(SQLSMALLINT direction, SQLLEN offset);
  // Executes the last statement again and fetches its first row.
  bool FetchFirst();
  void Close();
  // The driver's rewriting of brackets (and the text driver's table prefixes).
  void PrepareSql(std::u16string& sql) const;

  void SetFallBack(bool on) { fallBack_ = on; }
  bool Executed() const { return executed_; }
  bool RowFetched() const { return rowFetched_; }
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  const CDBColumn* Column(int i) const {
    return i >= 0 && i < ColumnCount() ? columns_[static_cast<std::size_t>(i)].get() : nullptr;
  }
  // The message of the last failed execution.
  const std::u16string& LastError() const { return lastError_; }

 private:
  bool ExecuteOnce(const std::u16string& sql, int cursorType, plat::odbc::OdbcDiag* diag);
  void ReadRow();
  bool RereadsBoundColumns() const;

  SQLHDBC dbc_;
  std::u16string connectString_;
  std::u16string lastStatement_;
  std::u16string lastError_;
  plat::odbc::OdbcHandle stmt_;
  std::vector<std::unique_ptr<CDBColumn>> columns_;
  bool fallBack_ = true;
  bool dynamicDefault_ = true;
  bool fetchedOnce_ = false;
  bool executed_ = false;
  bool rowFetched_ = false;
  bool ready_ = false;
  SQLRETURN lastFetch_ = SQL_SUCCESS;
};

}  // namespace dblink::odbc
