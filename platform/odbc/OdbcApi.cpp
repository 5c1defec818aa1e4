#include "platform/odbc/OdbcApi.h"

namespace plat::odbc {

OdbcDiag FirstDiag(SQLSMALLINT handleType, SQLHANDLE handle) {
  OdbcDiag d;
  if (handle == SQL_NULL_HANDLE) return d;
  SQLWCHAR state[6] = {};
  SQLWCHAR message[2001] = {};
  SQLINTEGER native = 0;
  SQLSMALLINT len = 0;
  SQLRETURN rc = SQLGetDiagRecW(handleType, handle, 1, state, &native, message, 2001, &len);
  if (!Succeeded(rc)) return d;
  d.state = FromW(state, 5);
  d.message = FromW(message, 2000);
  d.native = native;
  return d;
}

std::u16string AllDiagMessages(SQLSMALLINT handleType, SQLHANDLE handle) {
  std::u16string all;
  if (handle == SQL_NULL_HANDLE) return all;
  for (SQLSMALLINT i = 1; i < 50; ++i) {
    SQLWCHAR state[6] = {};
    SQLWCHAR message[2001] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    SQLRETURN rc = SQLGetDiagRecW(handleType, handle, i, state, &native, message, 2001, &len);
    if (!Succeeded(rc)) break;
    if (!all.empty()) all += u"\n";
    all += FromW(message, 2000);
  }
  return all;
}

OdbcHandle AllocStatement(SQLHDBC dbc) {
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  if (dbc == SQL_NULL_HDBC || !Succeeded(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt))) return {};
  return OdbcHandle(SQL_HANDLE_STMT, stmt);
}

std::u16string InfoText(SQLHDBC dbc, SQLUSMALLINT what) {
  if (dbc == SQL_NULL_HDBC) return {};
  SQLWCHAR buf[1025] = {};
  SQLSMALLINT len = 0;
  if (!Succeeded(SQLGetInfoW(dbc, what, buf, sizeof buf - sizeof(SQLWCHAR), &len))) return {};
  return FromW(buf, 1024);
}

std::u16string IdentifierQuoteChar(SQLHDBC dbc) {
  std::u16string q = InfoText(dbc, SQL_IDENTIFIER_QUOTE_CHAR);
  if (q == u" ") q.clear();
  return q;
}

}  // namespace plat::odbc
