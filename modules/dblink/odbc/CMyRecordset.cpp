#include "modules/dblink/odbc/CMyRecordset.h"

#include "engine/core/dbtext/SqlRewrite.h"
#include "platform/odbc/OdbcRead.h"

#include <string>

namespace dblink::odbc {

using namespace plat::odbc;
using namespace ovn::dbtext;

namespace {

// Reads a value of any type as the driver's text, whole.
SQLRETURN ReadText(SQLHSTMT stmt, SQLUSMALLINT number, std::u16string& out) {
  bool isNull = false;
  return ReadTextData(stmt, number, out, isNull);
}

int ReadLeadingInt(const std::u16string& s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == u' ') ++i;
  bool neg = i < s.size() && s[i] == u'-';
  if (neg) ++i;
  long long v = 0;
  while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
    v = v * 10 + (s[i++] - u'0');
    if (v > 0x7FFFFFFF) v = 0x7FFFFFFF;
  }
  return static_cast<int>(neg ? -v : v);
}

}  // namespace

CMyRecordset::CMyRecordset(OdbcDatabase& db, bool directMode, CountQuery count)
    : db_(db), direct_(directMode), count_(std::move(count)), directStmt_(db.hdbc(), db.GetConnect()) {}

CMyRecordset::~CMyRecordset() { directStmt_.Close(); }

int CMyRecordset::CountRecords() {
  if (count_.statement.empty()) return 0;
  OdbcHandle stmt = AllocStatement(db_.hdbc());
  if (!stmt) return 0;
  std::u16string sql = QuoteBracketedNames(count_.statement, db_.IdentifierQuoteChar());
  if (!Succeeded(SQLExecDirectW(stmt.get(), W(sql), static_cast<SQLINTEGER>(sql.size())))) return 0;
  if (!count_.walk) {
    if (!Succeeded(SQLFetch(stmt.get()))) return 0;
    std::u16string text;
    if (!Succeeded(ReadText(stmt.get(), 1, text))) return 0;
    return ReadLeadingInt(text);
  }
  int n = 0;
  for (;;) {
    SQLRETURN rc = SQLFetch(stmt.get());
    if (rc == SQL_NO_DATA) return n;
    if (!Succeeded(rc)) return 0;
    ++n;
  }
}

bool CMyRecordset::Open(const std::u16string& statement, std::u16string* error) {
  statement_ = statement;
  if (direct_) {
    directStmt_.SetFallBack(true);
    recordCount_ = CountRecords();
    bool ok = directStmt_.Execute(statement, SQL_CURSOR_STATIC);
    if (!ok && error) *error = directStmt_.LastError();
    return ok;
  }
  recordCount_ = CountRecords();
  return ExecuteRecordset(error);
}

bool CMyRecordset::ExecuteRecordset(std::u16string* error) {
  stmt_ = AllocStatement(db_.hdbc());
  fields_.clear();
  eof_ = true;
  onFirst_ = false;
  if (!stmt_) {
    if (error) *error = u"The database is not open";
    return false;
  }
  std::u16string sql = QuoteBracketedNames(statement_, db_.IdentifierQuoteChar());
  SQLRETURN rc = SQLExecDirectW(stmt_.get(), W(sql), static_cast<SQLINTEGER>(sql.size()));
  if (!Succeeded(rc)) {
    if (error) *error = AllDiagMessages(SQL_HANDLE_STMT, stmt_.get());
    stmt_.Reset();
    return false;
  }
  SQLSMALLINT count = 0;
  SQLNumResultCols(stmt_.get(), &count);
  for (SQLSMALLINT i = 1; i <= count; ++i) {
    SQLWCHAR name[2550] = {};
    SQLSMALLINT nameLen = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    SQLDescribeColW(stmt_.get(), static_cast<SQLUSMALLINT>(i), name, 2550, &nameLen, &type, &size, &digits, &nullable);
    fields_.push_back({FromW(name, 2549), Odbc2TypeCode(type)});
  }
  FetchRecordsetRow();
  onFirst_ = true;
  return true;
}

void CMyRecordset::FetchRecordsetRow() {
  values_.assign(fields_.size(), std::u16string());
  valueOk_.assign(fields_.size(), true);
  onFirst_ = false;
  if (!stmt_ || fields_.empty()) {
    eof_ = true;
    return;
  }
  SQLRETURN rc = SQLFetch(stmt_.get());
  eof_ = !Succeeded(rc);
  if (eof_) return;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (!Succeeded(ReadText(stmt_.get(), static_cast<SQLUSMALLINT>(i + 1), values_[i]))) {
      values_[i].clear();
      valueOk_[i] = false;
    }
  }
}

void CMyRecordset::MoveToFirst() {
  if (direct_) {
    directStmt_.SetFallBack(true);
    if (directStmt_.Executed()) {
      currentRecord_ = 0;
      directStmt_.FetchRecordRow(SQL_FETCH_FIRST, 0);
    }
    return;
  }
  currentRecord_ = 0;
  if (onFirst_) return;
  std::u16string ignored;
  ExecuteRecordset(&ignored);
}

void CMyRecordset::MoveToNext() {
  if (direct_) {
    if (directStmt_.Executed()) {
      directStmt_.FetchRecordRow(SQL_FETCH_NEXT, 0);
      ++currentRecord_;
    }
    return;
  }
  if (!eof_) {
    FetchRecordsetRow();
    ++currentRecord_;
  }
}

// The end comes when a fetch gives no row, in both modes: the count of the connection's
// query says nothing about the rows of another statement.
bool CMyRecordset::AtEnd() const { return direct_ ? !directStmt_.RowFetched() : eof_; }

int CMyRecordset::FieldCount() const { return direct_ ? directStmt_.ColumnCount() : static_cast<int>(fields_.size()); }

bool CMyRecordset::GetFieldValue(int column, std::u16string& value) const {
  value.clear();
  return AppendFieldValue(column, value);
}

bool CMyRecordset::AppendRecordsetValue(int column, std::u16string& out) const {
  if (column < 0 || static_cast<std::size_t>(column) >= values_.size()) return true;
  out += values_[static_cast<std::size_t>(column)];
  return valueOk_[static_cast<std::size_t>(column)];
}

std::u16string CMyRecordset::GetFieldValue(int column) const {
  std::u16string value;
  if (!GetFieldValue(column, value)) throw DbException("the driver could not read the value");
  return value;
}

bool CMyRecordset::GetColumnInfoByIndex(int column, std::u16string& name, int& sqlType) const {
  if (direct_) {
    const CDBColumn* c = directStmt_.Column(column);
    if (!c) return false;
    name = c->Name();
    sqlType = c->SqlType();
    return true;
  }
  if (column < 0 || static_cast<std::size_t>(column) >= fields_.size()) return false;
  name = fields_[static_cast<std::size_t>(column)].name;
  sqlType = fields_[static_cast<std::size_t>(column)].sqlType;
  return true;
}

}  // namespace dblink::odbc
