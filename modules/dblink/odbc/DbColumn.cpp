#include "modules/dblink/odbc/DbColumn.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "modules/dblink/odbc/CLocale.h"
#include "modules/dblink/odbc/SqlRewrite.h"
#include "platform/text/Codepage.h"

namespace dblink::odbc {

namespace {

bool IsTextType(SQLSMALLINT t) {
  return t == SQL_CHAR || t == SQL_VARCHAR || t == SQL_LONGVARCHAR || t == SQL_WCHAR || t == SQL_WVARCHAR ||
         t == SQL_WLONGVARCHAR;
}

std::u16string Printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::u16string Printf(const char* fmt, ...) {
  CLocaleScope cLocale;
  va_list ap;
  va_start(ap, fmt);
  va_list again;
  va_copy(again, ap);
  int n = std::vsnprintf(nullptr, 0, fmt, ap);
  va_end(ap);
  std::string buf(n > 0 ? static_cast<std::size_t>(n) + 1 : 1, '\0');
  if (n > 0) std::vsnprintf(buf.data(), buf.size(), fmt, again);
  va_end(again);
  buf.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return std::u16string(buf.begin(), buf.end());
}

// Reads a variable-length value in chunks so that no value is cut, whatever size the
// driver described. `unit` is the size of one character of the C type (0 for bytes).
template <class T>
SQLRETURN ReadWhole(SQLHSTMT stmt, SQLUSMALLINT number, SQLSMALLINT cType, std::vector<T>& out, bool& isNull) {
  constexpr std::size_t kChunk = 4096;
  const std::size_t terminator = cType == SQL_C_BINARY ? 0 : 1;
  out.clear();
  isNull = false;
  for (;;) {
    std::size_t at = out.size();
    out.resize(at + kChunk + terminator);
    SQLLEN ind = 0;
    SQLRETURN rc = SQLGetData(stmt, number, cType, out.data() + at,
                              static_cast<SQLLEN>((kChunk + terminator) * sizeof(T)), &ind);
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
    std::size_t got = kChunk;
    if (ind != SQL_NO_TOTAL && static_cast<std::size_t>(ind) / sizeof(T) <= kChunk) {
      got = static_cast<std::size_t>(ind) / sizeof(T);
      out.resize(at + got);
      return SQL_SUCCESS;
    }
    out.resize(at + got);
    if (rc == SQL_SUCCESS) return rc;  // no more chunks
  }
}

}  // namespace

bool CDBColumn::Describe(SQLHSTMT stmt, SQLUSMALLINT number, std::u16string_view connectString) {
  SQLWCHAR name[2550] = {};
  SQLSMALLINT nameLen = 0;
  SQLRETURN rc = SQLDescribeColW(stmt, number, name, 2550, &nameLen, &sqlType_, &columnSize_, &decimalDigits_,
                                 &nullable_);
  if (!Succeeded(rc)) return false;
  name_ = FromW(name, 2549);
  switch (sqlType_) {
    case SQL_TYPE_DATE: sqlType_ = SQL_DATE; break;
    case SQL_TYPE_TIME: sqlType_ = SQL_TIME; break;
    case SQL_TYPE_TIMESTAMP: sqlType_ = SQL_TIMESTAMP; break;
    default: break;
  }
  if ((ContainsAfterFirst(connectString, u"DriverId=790") || ContainsAfterFirst(connectString, u"DriverId=1046")) &&
      sqlType_ == SQL_VARCHAR)
    columnSize_ = 1024;
  if (ContainsAfterFirst(connectString, u"Client Access ODBC Driver (32-bit)") && sqlType_ == SQL_CHAR) ++columnSize_;
  if (IsTextType(sqlType_)) sqlType_ = SQL_WCHAR;
  return true;
}

void CDBColumn::Zero() {
  null_ = false;
  text_.clear();
  bytes_.assign(bytes_.size(), 0);
  integer_ = 0;
  real_ = 0;
  stamp_ = {};
}

bool CDBColumn::Read(SQLHSTMT stmt, SQLUSMALLINT number) {
  Zero();
  bytes_.clear();
  SQLLEN ind = 0;
  SQLRETURN rc = SQL_SUCCESS;
  switch (sqlType_) {
    case SQL_WCHAR: {
      std::vector<char16_t> buf;
      rc = ReadWhole(stmt, number, SQL_C_WCHAR, buf, null_);
      text_.assign(buf.begin(), buf.end());
      break;
    }
    case SQL_NUMERIC:
    case SQL_DECIMAL: {
      std::vector<char> buf;
      rc = ReadWhole(stmt, number, SQL_C_CHAR, buf, null_);
      text_ = plat::AnsiToUtf16(std::string_view(buf.data(), buf.size()));
      break;
    }
    // Whole numbers are read as 64-bit, so a value beyond the declared width (SQLite
    // stores any integer in an INTEGER column) is not wrapped.
    case SQL_INTEGER:
    case SQL_SMALLINT:
    case SQL_TINYINT:
    case SQL_BIGINT: {
      SQLBIGINT v = 0;
      rc = SQLGetData(stmt, number, SQL_C_SBIGINT, &v, sizeof v, &ind);
      integer_ = v;
      break;
    }
    case SQL_BIT: {
      unsigned char v = 0;
      rc = SQLGetData(stmt, number, SQL_C_BIT, &v, sizeof v, &ind);
      integer_ = v;
      break;
    }
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE: {
      SQLDOUBLE v = 0;
      rc = SQLGetData(stmt, number, SQL_C_DOUBLE, &v, sizeof v, &ind);
      real_ = sqlType_ == SQL_REAL ? static_cast<double>(static_cast<float>(v)) : v;
      break;
    }
    case SQL_DATE:
    case SQL_TIME:
    case SQL_TIMESTAMP:
      rc = SQLGetData(stmt, number, SQL_C_TYPE_TIMESTAMP, &stamp_, sizeof stamp_, &ind);
      break;
    case SQL_BINARY:
    case SQL_VARBINARY:
      rc = ReadWhole(stmt, number, SQL_C_BINARY, bytes_, null_);
      break;
    default:
      // SQL_LONGVARBINARY and types without a text form read as empty.
      return true;
  }
  if (ind == SQL_NULL_DATA) null_ = true;
  if (!Succeeded(rc)) {
    Zero();
    return false;
  }
  return true;
}

std::u16string CDBColumn::FormatValue() const {
  if (null_) return {};
  std::u16string t;
  switch (sqlType_) {
    case SQL_WCHAR:
    case SQL_NUMERIC:
    case SQL_DECIMAL: t = text_; break;
    case SQL_INTEGER:
    case SQL_SMALLINT:
    case SQL_TINYINT:
    case SQL_BIGINT: t = Printf("%lld", static_cast<long long>(integer_)); break;
    case SQL_BIT: t = integer_ ? u"1" : u"0"; break;
    case SQL_BINARY: {
      std::uint64_t v = 0;
      for (unsigned char b : bytes_) v = (v << 8) | b;
      t = Printf("%lld", static_cast<long long>(v));
      break;
    }
    case SQL_VARBINARY: {
      for (std::size_t i = 0; i + 1 < bytes_.size(); i += 2) {
        char16_t c = static_cast<char16_t>(bytes_[i] | (bytes_[i + 1] << 8));
        if (!c) break;
        t.push_back(c);
      }
      break;
    }
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE: t = Printf("%f", real_); break;
    case SQL_DATE: t = Printf("%04d-%02d-%02d", stamp_.year, stamp_.month, stamp_.day); break;
    case SQL_TIME: t = Printf("%02d:%02d:%02d", stamp_.hour, stamp_.minute, stamp_.second); break;
    case SQL_TIMESTAMP:
      t = Printf("%04d-%02d-%02d %02d:%02d:%02d", stamp_.year, stamp_.month, stamp_.day, stamp_.hour,
                 stamp_.minute, stamp_.second);
      break;
    default: return {};
  }
  for (std::size_t p = t.find(u"\"\""); p != std::u16string::npos; p = t.find(u"\"\"", p + 1)) t.erase(p, 1);
  return t;
}

}  // namespace dblink::odbc
