// Caller values of a write or a row condition as typed statement parameters: a value never
// becomes part of the statement text, so it cannot change what the statement does.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/odbc/OdbcApi.h"

namespace dsbridge {

struct BoundParameter {
  SQLSMALLINT cType = SQL_C_WCHAR;
  SQLSMALLINT sqlType = SQL_WVARCHAR;
  SQLULEN columnSize = 1;
  SQLSMALLINT digits = 0;
  std::u16string text;
  SQL_TIMESTAMP_STRUCT stamp{};
  SQL_DATE_STRUCT date{};
  SQL_TIME_STRUCT time{};
  SQLLEN indicator = 0;
};

// The parameter for a value of a column of the given type (the codes a column is described
// with: dates and times 9, 10 and 11). Numbers and bits must be plain numbers (an empty
// value is 0); dates and times are read as "YYYY-MM-DD", "HH:MM:SS" or both and bound with
// the C type of the column, so that a driver stores a date as a date (an empty value is
// NULL); everything else is text. False with `error` set when the value does not fit.
bool MakeParameter(int sqlType, std::u16string_view value, BoundParameter& out, std::u16string& error);

// Binds the parameters from number `first` on. They must stay in place until the statement
// has run.
SQLRETURN BindParameters(SQLHSTMT stmt, std::vector<BoundParameter>& params, SQLUSMALLINT first);

}  // namespace dsbridge
