#include "modules/dblink/odbc/DirectOdbcStatement.h"

#include "engine/core/dbtext/SqlRewrite.h"

namespace dblink::odbc {

using namespace plat::odbc;
using namespace ovn::dbtext;

namespace {

constexpr SQLULEN kQueryTimeoutSeconds = 30;

// Link failures after which a statement is tried once more; only one that reads (a write
// may already have reached the database).
bool RetryableState(const std::u16string& state) { return state == u"01000" || state == u"08S01" || state == u"S1010"; }

}  // namespace

void DirectOdbcStatement::PrepareSql(std::u16string& sql) const {
  if (sql.empty()) return;
  const std::u16string quote = IdentifierQuoteChar(dbc_);
  if (ContainsAfterFirst(connectString_, u"DriverId=27")) sql = RemoveTablePrefixes(sql);
  sql = QuoteBracketedNames(sql, quote);
}

bool DirectOdbcStatement::ExecuteOnce(const std::u16string& sql, int cursorType, OdbcDiag* diag) {
  stmt_ = AllocStatement(dbc_);
  if (!stmt_) {
    *diag = FirstDiag(SQL_HANDLE_DBC, dbc_);
    return false;
  }
  SQLSetStmtAttr(stmt_.get(), SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(kQueryTimeoutSeconds), 0);
  SQLULEN cursor = cursorType > 0 ? static_cast<SQLULEN>(cursorType)
                                  : (dynamicDefault_ ? SQL_CURSOR_DYNAMIC : SQL_CURSOR_FORWARD_ONLY);
  SQLSetStmtAttrW(stmt_.get(), SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(cursor), 0);
  std::u16string text = sql;
  PrepareSql(text);
  SQLRETURN rc = SQLPrepareW(stmt_.get(), W(text), static_cast<SQLINTEGER>(text.size()));
  if (rc == SQL_SUCCESS) rc = SQLExecute(stmt_.get());
  if (rc == SQL_SUCCESS) return true;
  *diag = FirstDiag(SQL_HANDLE_STMT, stmt_.get());
  lastError_ = AllDiagMessages(SQL_HANDLE_STMT, stmt_.get());
  return false;
}

bool DirectOdbcStatement::Execute(const std::u16string& sql, int cursorType) {
  Close();
  lastError_.clear();
  bool ok = false;
  for (int attempt = 0; attempt < 2 && !ok; ++attempt) {
    OdbcDiag diag;
    ok = ExecuteOnce(sql, cursorType, &diag);
    if (ok) break;
    stmt_.Reset();
    if (!RetryableState(diag.state) || !IsReadStatement(sql)) break;
  }
  executed_ = ok;
  if (ok) {
    lastStatement_ = sql;
    SQLSMALLINT count = 0;
    SQLNumResultCols(stmt_.get(), &count);
    const bool bind = RereadsBoundColumns();
    for (SQLSMALLINT i = 1; i <= count; ++i) {
      auto col = std::make_unique<CDBColumn>();
      col->Describe(stmt_.get(), static_cast<SQLUSMALLINT>(i), connectString_);
      if (bind) col->Bind(stmt_.get(), static_cast<SQLUSMALLINT>(i));
      columns_.push_back(std::move(col));
    }
  }
  ready_ = executed_;
  return executed_;
}

// Bound buffers save a call into the driver for each value of each row; a value longer
// than its buffer is then read again with SQLGetData, which the driver must allow.
bool DirectOdbcStatement::RereadsBoundColumns() const {
  SQLUINTEGER extensions = 0;
  if (!Succeeded(SQLGetInfoW(dbc_, SQL_GETDATA_EXTENSIONS, &extensions, sizeof extensions, nullptr))) return false;
  return (extensions & SQL_GD_BOUND) && (extensions & SQL_GD_ANY_ORDER);
}

void DirectOdbcStatement::ReadRow() {
  for (std::size_t i = 0; i < columns_.size(); ++i) columns_[i]->Read(stmt_.get(), static_cast<SQLUSMALLINT>(i + 1));
}

bool DirectOdbcStatement::FetchRecordRow(SQLSMALLINT direction, SQLLEN offset) {
  rowFetched_ = false;
  if (!ready_) return FetchFirst();
  if (!executed_) return false;
  SQLRETURN rc = SQLFetchScroll(stmt_.get(), direction, offset);
  if (rc == SQL_ERROR) {
    if (direction == SQL_FETCH_FIRST && !fallBack_) return false;
    rc = SQLFetch(stmt_.get());
  }
  lastFetch_ = rc;
  rowFetched_ = Succeeded(rc);
  if (rowFetched_) {
    ReadRow();
  } else {
    for (auto& c : columns_) c->Zero();
  }
  fetchedOnce_ = true;
  return rowFetched_;
}

bool DirectOdbcStatement::FetchFirst() {
  rowFetched_ = false;
  if (fetchedOnce_ || !ready_) {
    std::u16string last = lastStatement_;
    if (last.empty()) return false;
    Execute(last, 0);
  }
  if (executed_) {
    lastFetch_ = SQLFetch(stmt_.get());
    rowFetched_ = Succeeded(lastFetch_);
    if (rowFetched_) ReadRow();
  }
  fetchedOnce_ = true;
  return rowFetched_;
}

void DirectOdbcStatement::Close() {
  if (stmt_) {
    SQLFreeStmt(stmt_.get(), SQL_CLOSE);
    SQLFreeStmt(stmt_.get(), SQL_UNBIND);
    SQLFreeStmt(stmt_.get(), SQL_RESET_PARAMS);
  }
  stmt_.Reset();
  columns_.clear();
  fetchedOnce_ = false;
  ready_ = false;
  executed_ = false;
}

}  // namespace dblink::odbc
