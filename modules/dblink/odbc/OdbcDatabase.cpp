#include "modules/dblink/odbc/OdbcDatabase.h"

#include <algorithm>

#include "engine/core/dbtext/ConnectionText.h"

namespace dblink::odbc {

using namespace plat::odbc;
using namespace ovn::dbtext;

bool OdbcDatabase::Open(const std::u16string& connect, bool readOnly, std::u16string* error) {
  Close();
  SQLHENV env = SQL_NULL_HENV;
  if (!Succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
    if (error) *error = u"Cannot allocate an ODBC environment";
    return false;
  }
  OdbcHandle envHolder(SQL_HANDLE_ENV, env);
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLHDBC dbc = SQL_NULL_HDBC;
  if (!Succeeded(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
    if (error) *error = AllDiagMessages(SQL_HANDLE_ENV, env);
    return false;
  }
  OdbcHandle dbcHolder(SQL_HANDLE_DBC, dbc);
  SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(30), 0);
  if (readOnly) SQLSetConnectAttr(dbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);

  std::u16string in = connect;
  std::u16string out(4096, u'\0');
  SQLSMALLINT outLen = 0;
  SQLRETURN rc = SQLDriverConnectW(dbc, nullptr, W(in), static_cast<SQLSMALLINT>(in.size()), W(out),
                                   static_cast<SQLSMALLINT>(out.size() - 1), &outLen, SQL_DRIVER_NOPROMPT);
  if (!Succeeded(rc)) {
    if (error) *error = AllDiagMessages(SQL_HANDLE_DBC, dbc);
    return false;
  }
  std::size_t n = outLen > 0 ? std::min<std::size_t>(static_cast<std::size_t>(outLen), out.size() - 1) : 0;
  connect_ = n ? std::u16string(out.data(), n) : connect;
  // The completed string may carry a terminator inside the reported length.
  if (auto z = connect_.find(u'\0'); z != std::u16string::npos) connect_.resize(z);
  env_ = std::move(envHolder);
  dbc_ = std::move(dbcHolder);
  return true;
}

bool OdbcDatabase::OpenDataSource(const std::u16string& dsn, std::u16string* error) {
  std::u16string connect = u"DSN=" + QuoteOdbcValue(dsn) + u";";
  return Open(connect, false, error);
}

void OdbcDatabase::Close() {
  if (dbc_) SQLDisconnect(dbc_.get());
  dbc_.Reset();
  env_.Reset();
  connect_.clear();
}

bool OdbcDatabase::ExecuteSql(const std::u16string& sql, std::u16string* error) {
  OdbcHandle stmt = AllocStatement(hdbc());
  if (!stmt) {
    if (error) *error = dbc_ ? AllDiagMessages(SQL_HANDLE_DBC, hdbc()) : u"The database is not open";
    return false;
  }
  std::u16string text = sql;
  SQLRETURN rc = SQLExecDirectW(stmt.get(), W(text), static_cast<SQLINTEGER>(text.size()));
  // A statement that touches no rows answers SQL_NO_DATA, which is no failure.
  if (Succeeded(rc) || rc == SQL_NO_DATA) return true;
  if (error) *error = AllDiagMessages(SQL_HANDLE_STMT, stmt.get());
  return false;
}

std::u16string OdbcDatabase::DatabaseName() const { return InfoText(hdbc(), SQL_DATABASE_NAME); }

std::u16string OdbcDatabase::DbmsName() const { return InfoText(hdbc(), SQL_DBMS_NAME); }

std::u16string OdbcDatabase::IdentifierQuoteChar() const { return plat::odbc::IdentifierQuoteChar(hdbc()); }

}  // namespace dblink::odbc
