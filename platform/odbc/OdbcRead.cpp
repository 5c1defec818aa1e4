#include "platform/odbc/OdbcRead.h"

namespace plat::odbc {

namespace {

constexpr std::size_t kChunk = 4096;

}  // namespace

SQLRETURN ReadTextData(SQLHSTMT stmt, SQLUSMALLINT number, std::u16string& out, bool& isNull,
                       std::vector<char16_t>* chunk) {
  std::vector<char16_t> own;
  std::vector<char16_t>& buf = chunk ? *chunk : own;
  out.clear();
  isNull = false;
  if (buf.size() != kChunk + 1) buf.resize(kChunk + 1);
  for (;;) {
    SQLLEN ind = 0;
    SQLRETURN rc = SQLGetData(stmt, number, SQL_C_WCHAR, buf.data(), static_cast<SQLLEN>(buf.size() * 2), &ind);
    if (rc == SQL_NO_DATA) return SQL_SUCCESS;
    if (!Succeeded(rc)) return rc;
    if (ind == SQL_NULL_DATA) {
      isNull = true;
      return SQL_SUCCESS;
    }
    if (ind != SQL_NO_TOTAL && static_cast<std::size_t>(ind) / 2 <= kChunk) {
      out.append(buf.data(), static_cast<std::size_t>(ind) / 2);
      return SQL_SUCCESS;
    }
    out.append(buf.data(), kChunk);
    if (rc == SQL_SUCCESS) return rc;  // no more chunks
  }
}

SQLRETURN ReadBinaryData(SQLHSTMT stmt, SQLUSMALLINT number, std::vector<unsigned char>& out, bool& isNull,
                         std::size_t maxBytes) {
  out.clear();
  isNull = false;
  for (;;) {
    const std::size_t at = out.size();
    if (maxBytes && at >= maxBytes) return SQL_SUCCESS;
    const std::size_t want = maxBytes ? std::min(kChunk, maxBytes - at) : kChunk;
    out.resize(at + want);
    SQLLEN ind = 0;
    SQLRETURN rc = SQLGetData(stmt, number, SQL_C_BINARY, out.data() + at, static_cast<SQLLEN>(want), &ind);
    if (rc == SQL_NO_DATA) {
      out.resize(at);
      return SQL_SUCCESS;
    }
    if (!Succeeded(rc)) {
      out.resize(at);
      return rc;
    }
    if (ind == SQL_NULL_DATA) {
      out.resize(at);
      isNull = true;
      return SQL_SUCCESS;
    }
    if (ind != SQL_NO_TOTAL && static_cast<std::size_t>(ind) <= want) {
      out.resize(at + static_cast<std::size_t>(ind));
      return SQL_SUCCESS;
    }
    if (rc == SQL_SUCCESS) return rc;  // no more chunks
  }
}

}  // namespace plat::odbc
