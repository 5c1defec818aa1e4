#include "modules/dsbridge/source/DBColumn.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>

#include "engine/core/dbtext/SqlRewrite.h"
#include "modules/dsbridge/core/DbIfCore.h"
#include "platform/odbc/OdbcRead.h"
#include "platform/text/Codepage.h"

namespace dsbridge {

namespace odbc = plat::odbc;

namespace {

bool IsTextType(SQLSMALLINT t) {
  return t == SQL_CHAR || t == SQL_VARCHAR || t == SQL_LONGVARCHAR || t == SQL_WCHAR || t == SQL_WVARCHAR ||
         t == SQL_WLONGVARCHAR;
}

template <class T>
SQLRETURN ReadFixed(SQLHSTMT stmt, SQLUSMALLINT number, SQLSMALLINT cType, T& value, bool& isNull) {
  SQLLEN ind = 0;
  SQLRETURN rc = SQLGetData(stmt, number, cType, &value, sizeof value, &ind);
  isNull = odbc::Succeeded(rc) && ind == SQL_NULL_DATA;
  return rc;
}

void AppendNumber(std::u16string& out, long long value, int width = 0) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  for (int pad = width - static_cast<int>(r.ptr - buf); pad > 0; --pad) out.push_back(u'0');
  out.append(buf, r.ptr);
}

void AppendFixed6(std::u16string& out, double value) {
  char buf[512];  // "%f" of any double fits
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
  out.append(buf, r.ptr);
}

void AppendDate(std::u16string& out, const SQL_TIMESTAMP_STRUCT& s) {
  AppendNumber(out, s.year, 4);
  out += u'-';
  AppendNumber(out, s.month, 2);
  out += u'-';
  AppendNumber(out, s.day, 2);
}

void AppendTime(std::u16string& out, const SQL_TIMESTAMP_STRUCT& s) {
  AppendNumber(out, s.hour, 2);
  out += u':';
  AppendNumber(out, s.minute, 2);
  out += u':';
  AppendNumber(out, s.second, 2);
}

}  // namespace

bool CDBColumn::Describe(SQLHSTMT stmt, SQLUSMALLINT number, std::u16string_view connectString) {
  SQLWCHAR name[2550] = {};
  SQLSMALLINT nameLen = 0;
  SQLULEN size = 0;
  if (!odbc::Succeeded(
          SQLDescribeColW(stmt, number, name, 2550, &nameLen, &sqlType, &size, &decimalDigits, &nullable)))
    return false;
  columnName = odbc::FromW(name, 2549);
  sqlType = odbc::Odbc2TypeCode(sqlType);
  columnSize = static_cast<std::uint32_t>(std::min<SQLULEN>(size, UINT32_MAX));
  if ((ovn::dbtext::ContainsAfterFirst(connectString, u"DriverId=790") ||
       ovn::dbtext::ContainsAfterFirst(connectString, u"DriverId=1046")) &&
      sqlType == SQL_VARCHAR)
    columnSize = 1024;
  if (ovn::dbtext::ContainsAfterFirst(connectString, u"Client Access ODBC Driver (32-bit)") && sqlType == SQL_CHAR)
    ++columnSize;
  return true;
}

void CDBColumn::MarkTextAsWide() {
  if (IsTextType(sqlType)) sqlType = SQL_WCHAR;
}

void CDBColumn::Clear() {
  null_ = true;
  text_.clear();
  bytes_.clear();
  integer_ = 0;
  real_ = 0;
  stamp_ = {};
}

bool CDBColumn::Read(SQLHSTMT stmt, SQLUSMALLINT number, std::size_t maxBytes) {
  Clear();
  null_ = false;
  SQLRETURN rc = SQL_SUCCESS;
  switch (sqlType) {
    case SQL_INTEGER: {
      SQLINTEGER v = 0;
      rc = ReadFixed(stmt, number, SQL_C_SLONG, v, null_);
      integer_ = v;
      break;
    }
    case SQL_SMALLINT:
    case SQL_TINYINT: {
      SQLSMALLINT v = 0;
      rc = ReadFixed(stmt, number, SQL_C_SSHORT, v, null_);
      integer_ = v;
      break;
    }
    case SQL_BIGINT: {
      SQLBIGINT v = 0;
      rc = ReadFixed(stmt, number, SQL_C_SBIGINT, v, null_);
      integer_ = v;
      break;
    }
    case SQL_BIT: {
      unsigned char v = 0;
      rc = ReadFixed(stmt, number, SQL_C_BIT, v, null_);
      integer_ = v;
      break;
    }
    case SQL_FLOAT:
    case SQL_DOUBLE:
      rc = ReadFixed(stmt, number, SQL_C_DOUBLE, real_, null_);
      break;
    case SQL_REAL: {
      float v = 0;
      rc = ReadFixed(stmt, number, SQL_C_FLOAT, v, null_);
      real_ = v;
      break;
    }
    case SQL_DATE: {
      SQL_DATE_STRUCT d{};
      rc = ReadFixed(stmt, number, SQL_C_TYPE_DATE, d, null_);
      stamp_.year = d.year;
      stamp_.month = d.month;
      stamp_.day = d.day;
      break;
    }
    case SQL_TIME: {
      SQL_TIME_STRUCT t{};
      rc = ReadFixed(stmt, number, SQL_C_TYPE_TIME, t, null_);
      stamp_.hour = t.hour;
      stamp_.minute = t.minute;
      stamp_.second = t.second;
      break;
    }
    case SQL_TIMESTAMP:
      rc = ReadFixed(stmt, number, SQL_C_TYPE_TIMESTAMP, stamp_, null_);
      break;
    case SQL_BINARY:
    case SQL_VARBINARY:
      rc = odbc::ReadBinaryData(stmt, number, bytes_, null_, maxBytes);
      break;
    case SQL_LONGVARBINARY:
      // Only a binary read asks for these values; a query's pictures are not read.
      if (maxBytes) rc = odbc::ReadBinaryData(stmt, number, bytes_, null_, maxBytes);
      break;
    case SQL_WCHAR:
    case SQL_NUMERIC:
    case SQL_DECIMAL:
      rc = odbc::ReadTextData(stmt, number, text_, null_);
      break;
    default:
      break;
  }
  if (!odbc::Succeeded(rc)) {
    Clear();
    return false;
  }
  return true;
}

bool CDBColumn::ReadBytes(SQLHSTMT stmt, SQLUSMALLINT number, std::size_t maxBytes) {
  Clear();
  if (odbc::Succeeded(odbc::ReadBinaryData(stmt, number, bytes_, null_, maxBytes))) return true;
  Clear();
  return false;
}

std::u16string CDBColumn::GetValueText() const {
  std::u16string t;
  if (null_) return t;
  switch (sqlType) {
    case SQL_NUMERIC:
    case SQL_DECIMAL:
    case SQL_WCHAR:
      t = text_;
      break;
    case SQL_INTEGER:
    case SQL_SMALLINT:
    case SQL_TINYINT:
    case SQL_BIGINT:
      AppendNumber(t, integer_);
      break;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_REAL:
      AppendFixed6(t, real_);
      break;
    case SQL_DATE:
      AppendDate(t, stamp_);
      break;
    case SQL_TIME:
      AppendTime(t, stamp_);
      break;
    case SQL_TIMESTAMP:
      AppendDate(t, stamp_);
      t += u' ';
      AppendTime(t, stamp_);
      break;
    case SQL_BIT:
      t = integer_ ? u"1" : u"0";
      break;
    case SQL_BINARY: {
      static constexpr char16_t kHex[] = u"0123456789ABCDEF";
      for (unsigned char b : bytes_) {
        t += kHex[b >> 4];
        t += kHex[b & 15];
      }
      break;
    }
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
      // Wide text up to its first zero character, as such columns hold names and notes.
      for (std::size_t i = 0; i + 1 < bytes_.size(); i += 2) {
        const char16_t c = static_cast<char16_t>(bytes_[i] | (bytes_[i + 1] << 8));
        if (!c) break;
        t += c;
      }
      break;
    default: {
      char msg[48];
      std::snprintf(msg, sizeof msg, "Unknown data type: %d", sqlType);
      if (trace_) trace_->Trace(TraceEvent::Result, 0, kMarkMain, plat::Utf8ToUtf16(msg));
      break;
    }
  }
  return t;
}

}  // namespace dsbridge
