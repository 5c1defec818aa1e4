// Reading a column value of the current row whole with SQLGetData, chunk by chunk, so that
// no value is cut at a buffer size the driver described.
#pragma once
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/odbc/OdbcApi.h"

namespace plat::odbc {

// The value as wide text. `chunk`, when given, is a buffer kept by the caller between rows
// so that a short value costs one call and no allocation.
SQLRETURN ReadTextData(SQLHSTMT stmt, SQLUSMALLINT number, std::u16string& out, bool& isNull,
                       std::vector<char16_t>* chunk = nullptr);
// The value's bytes; with maxBytes above 0 no more than that many are kept.
SQLRETURN ReadBinaryData(SQLHSTMT stmt, SQLUSMALLINT number, std::vector<unsigned char>& out, bool& isNull,
                         std::size_t maxBytes = 0);

}  // namespace plat::odbc
