#include "modules/dsbridge/source/Parameters.h"

#include "platform/text/WideStrings.h"

namespace dsbridge {

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Optional sign, digits with at most one point, optional exponent: nothing else.
bool IsPlainNumber(std::u16string_view v, SQLSMALLINT& decimals) {
  std::size_t i = 0;
  if (i < v.size() && (v[i] == u'-' || v[i] == u'+')) ++i;
  std::size_t digits = 0;
  decimals = 0;
  bool point = false;
  for (; i < v.size(); ++i) {
    if (IsDigit(v[i])) {
      ++digits;
      if (point) ++decimals;
    } else if (v[i] == u'.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (i < v.size() && (v[i] == u'e' || v[i] == u'E')) {
    ++i;
    if (i < v.size() && (v[i] == u'-' || v[i] == u'+')) ++i;
    if (i == v.size() || !IsDigit(v[i])) return false;
    while (i < v.size() && IsDigit(v[i])) ++i;
  }
  return i == v.size();
}

// Reads `count` digits as a number; false when one is missing.
bool ReadDigits(std::u16string_view v, std::size_t& at, int count, int& out) {
  out = 0;
  for (int n = 0; n < count; ++n, ++at) {
    if (at >= v.size() || !IsDigit(v[at])) return false;
    out = out * 10 + (v[at] - u'0');
  }
  return true;
}

bool ReadDate(std::u16string_view v, std::size_t& at, SQL_TIMESTAMP_STRUCT& s) {
  int y = 0, m = 0, d = 0;
  if (!ReadDigits(v, at, 4, y) || at >= v.size() || v[at++] != u'-' || !ReadDigits(v, at, 2, m) ||
      at >= v.size() || v[at++] != u'-' || !ReadDigits(v, at, 2, d))
    return false;
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12 || d < 1 || d > kDays[m - 1]) return false;
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (m == 2 && d == 29 && !leap) return false;
  s.year = static_cast<SQLSMALLINT>(y);
  s.month = static_cast<SQLUSMALLINT>(m);
  s.day = static_cast<SQLUSMALLINT>(d);
  return true;
}

bool ReadTime(std::u16string_view v, std::size_t& at, SQL_TIMESTAMP_STRUCT& s) {
  int h = 0, mi = 0, se = 0;
  if (!ReadDigits(v, at, 2, h) || at >= v.size() || v[at++] != u':' || !ReadDigits(v, at, 2, mi)) return false;
  if (at < v.size() && v[at] == u':') {
    ++at;
    if (!ReadDigits(v, at, 2, se)) return false;
    if (at < v.size() && v[at] == u'.') {
      ++at;
      SQLUINTEGER fraction = 0;
      int places = 0;
      for (; at < v.size() && IsDigit(v[at]); ++at, ++places)
        if (places < 9) fraction = fraction * 10 + static_cast<SQLUINTEGER>(v[at] - u'0');
      if (places == 0) return false;
      for (; places < 9; ++places) fraction *= 10;
      s.fraction = fraction;
    }
  }
  if (h > 23 || mi > 59 || se > 59) return false;
  s.hour = static_cast<SQLUSMALLINT>(h);
  s.minute = static_cast<SQLUSMALLINT>(mi);
  s.second = static_cast<SQLUSMALLINT>(se);
  return true;
}

bool ReadStamp(std::u16string_view v, int sqlType, SQL_TIMESTAMP_STRUCT& s) {
  s = SQL_TIMESTAMP_STRUCT{};
  std::size_t at = 0;
  if (sqlType == SQL_TIME) return ReadTime(v, at, s) && at == v.size();
  if (!ReadDate(v, at, s)) return false;
  if (at == v.size()) return true;
  if (v[at] != u' ' && v[at] != u'T') return false;
  ++at;
  return ReadTime(v, at, s) && at == v.size();
}

bool IsNumberType(int t) {
  return (t >= SQL_NUMERIC && t <= SQL_DOUBLE) || t == SQL_BIT || t == SQL_BIGINT || t == SQL_TINYINT;
}

}  // namespace

bool MakeParameter(int sqlType, std::u16string_view value, BoundParameter& out, std::u16string& error) {
  out = BoundParameter{};
  if (IsNumberType(sqlType)) {
    const std::u16string trimmed = ovn::Trim(value);
    out.text = trimmed.empty() ? u"0" : trimmed;
    SQLSMALLINT decimals = 0;
    if (!IsPlainNumber(out.text, decimals)) {
      error = u"Not a number: \"" + std::u16string(value) + u"\"";
      return false;
    }
    out.sqlType = static_cast<SQLSMALLINT>(sqlType);
    out.columnSize = out.text.size();
    out.digits = decimals;
    out.indicator = static_cast<SQLLEN>(out.text.size() * sizeof(char16_t));
    return true;
  }
  if (sqlType == SQL_DATE || sqlType == SQL_TIME || sqlType == SQL_TIMESTAMP) {
    const std::u16string trimmed = ovn::Trim(value);
    out.cType = sqlType == SQL_DATE ? SQL_C_TYPE_DATE : sqlType == SQL_TIME ? SQL_C_TYPE_TIME : SQL_C_TYPE_TIMESTAMP;
    out.sqlType = sqlType == SQL_DATE ? SQL_TYPE_DATE : sqlType == SQL_TIME ? SQL_TYPE_TIME : SQL_TYPE_TIMESTAMP;
    out.columnSize = sqlType == SQL_DATE ? 10 : sqlType == SQL_TIME ? 8 : 19;
    if (trimmed.empty()) {
      out.indicator = SQL_NULL_DATA;
      return true;
    }
    if (!ReadStamp(trimmed, sqlType, out.stamp)) {
      error = u"Not a date or time: \"" + std::u16string(value) + u"\"";
      return false;
    }
    if (sqlType == SQL_TIMESTAMP && out.stamp.fraction) {
      out.columnSize = 29;
      out.digits = 9;
    }
    out.date = SQL_DATE_STRUCT{out.stamp.year, out.stamp.month, out.stamp.day};
    out.time = SQL_TIME_STRUCT{out.stamp.hour, out.stamp.minute, out.stamp.second};
    out.indicator = static_cast<SQLLEN>(out.cType == SQL_C_TYPE_DATE   ? sizeof out.date
                                        : out.cType == SQL_C_TYPE_TIME ? sizeof out.time
                                                                       : sizeof out.stamp);
    return true;
  }
  out.text.assign(value);
  out.sqlType = sqlType == SQL_WCHAR || sqlType == SQL_WLONGVARCHAR || sqlType == SQL_LONGVARCHAR ||
                        sqlType == SQL_CHAR
                    ? static_cast<SQLSMALLINT>(sqlType)
                    : SQL_WVARCHAR;
  out.columnSize = out.text.empty() ? 1 : out.text.size();
  out.indicator = static_cast<SQLLEN>(out.text.size() * sizeof(char16_t));
  return true;
}

SQLRETURN BindParameters(SQLHSTMT stmt, std::vector<BoundParameter>& params, SQLUSMALLINT first) {
  for (std::size_t i = 0; i < params.size(); ++i) {
    BoundParameter& p = params[i];
    SQLPOINTER data = static_cast<SQLPOINTER>(p.text.data());
    SQLLEN size = static_cast<SQLLEN>(p.text.size() * sizeof(char16_t));
    if (p.cType == SQL_C_TYPE_TIMESTAMP) {
      data = &p.stamp;
      size = sizeof p.stamp;
    } else if (p.cType == SQL_C_TYPE_DATE) {
      data = &p.date;
      size = sizeof p.date;
    } else if (p.cType == SQL_C_TYPE_TIME) {
      data = &p.time;
      size = sizeof p.time;
    }
    const SQLRETURN rc = SQLBindParameter(stmt, static_cast<SQLUSMALLINT>(first + i), SQL_PARAM_INPUT, p.cType,
                                          p.sqlType, p.columnSize, p.digits, data, size, &p.indicator);
    if (!plat::odbc::Succeeded(rc)) return rc;
  }
  return SQL_SUCCESS;
}

}  // namespace dsbridge
