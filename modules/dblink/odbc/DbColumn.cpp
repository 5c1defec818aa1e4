#include "modules/dblink/odbc/DbColumn.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/dbtext/SqlRewrite.h"
#include "platform/odbc/OdbcRead.h"

namespace dblink::odbc {

using namespace plat::odbc;
using namespace ovn::dbtext;

namespace {

bool IsTextType(SQLSMALLINT t) {
  return t == SQL_CHAR || t == SQL_VARCHAR || t == SQL_LONGVARCHAR || t == SQL_WCHAR || t == SQL_WVARCHAR ||
         t == SQL_WLONGVARCHAR;
}

constexpr std::size_t kBoundBytes = 255;  // longer values are read again, whole

// The bound bytes as wide text when they are all ASCII; false otherwise (the value is
// then read again as the driver converts it). Eight bytes at a time: every value of
// every row comes this way.
using Bytes8 = std::uint8_t __attribute__((vector_size(8)));
using Wide8 = std::uint16_t __attribute__((vector_size(16)));

bool WidenAscii(const char* bytes, std::size_t n, std::u16string& out) {
  out.resize(n);
  char16_t* to = out.data();
  std::size_t i = 0;
  std::uint64_t any = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + i, sizeof word);
    any |= word;
    Bytes8 b;
    std::memcpy(&b, &word, sizeof b);
    const Wide8 w = __builtin_convertvector(b, Wide8);
    std::memcpy(to + i, &w, sizeof w);
  }
  for (; i < n; ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    any |= c;
    to[i] = c;
  }
  return !(any & 0x8080808080808080ull);
}

// The types whose values are read as text and checked here.
bool ReadsAsText(SQLSMALLINT t) {
  switch (t) {
    case SQL_WCHAR:
    case SQL_NUMERIC:
    case SQL_DECIMAL:
    case SQL_INTEGER:
    case SQL_SMALLINT:
    case SQL_TINYINT:
    case SQL_BIGINT:
    case SQL_BIT:
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_DATE:
    case SQL_TIME:
    case SQL_TIMESTAMP:
      return true;
    default:
      return false;
  }
}

// The value as plain ASCII for the number parsers; false when it holds anything else.
bool Ascii(std::u16string_view text, char* buf, std::size_t size, std::size_t& length) {
  if (text.size() >= size) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] >= 0x80) return false;
    buf[i] = static_cast<char>(text[i]);
  }
  length = text.size();
  return true;
}

// A number as SQLite and the servers write one: an optional sign, then the number alone
// (for a whole number, digits only).
template <class T>
bool ParseNumber(std::u16string_view text, T& value) {
  char buf[64];
  std::size_t n = 0;
  if (!Ascii(text, buf, sizeof buf, n) || n == 0) return false;
  const char* first = buf;
  if (*first == '+' && n > 1 && buf[1] != '-') ++first;
  auto r = std::from_chars(first, buf + n, value);
  return r.ec == std::errc() && r.ptr == buf + n;
}

// Reads exactly `count` digits at `at`.
bool Digits(std::u16string_view t, std::size_t at, std::size_t count, int& value) {
  if (at + count > t.size()) return false;
  value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (t[i] < u'0' || t[i] > u'9') return false;
    value = value * 10 + (t[i] - u'0');
  }
  return true;
}

// "hh:mm" or "hh:mm:ss", with a fraction of a second that is left out.
bool ParseTime(std::u16string_view t, SQL_TIMESTAMP_STRUCT& s) {
  int h = 0, m = 0, sec = 0;
  if (!Digits(t, 0, 2, h) || t.size() < 5 || t[2] != u':' || !Digits(t, 3, 2, m)) return false;
  std::size_t i = 5;
  if (i < t.size() && t[i] == u':') {
    if (!Digits(t, i + 1, 2, sec)) return false;
    i += 3;
    if (i < t.size() && t[i] == u'.') {
      ++i;
      std::size_t digits = 0;
      while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') ++i, ++digits;
      if (!digits) return false;
    }
  }
  if (i != t.size() || h > 23 || m > 59 || sec > 59) return false;
  s.hour = static_cast<SQLUSMALLINT>(h);
  s.minute = static_cast<SQLUSMALLINT>(m);
  s.second = static_cast<SQLUSMALLINT>(sec);
  return true;
}

// The date and time forms a database writes: "yyyy-mm-dd", a time of day, or both
// joined by a blank or a "T".
bool ParseStamp(std::u16string_view t, SQL_TIMESTAMP_STRUCT& s) {
  s = {};
  int y = 0, mo = 0, d = 0;
  if (t.size() >= 10 && t[4] == u'-' && t[7] == u'-' && Digits(t, 0, 4, y) && Digits(t, 5, 2, mo) &&
      Digits(t, 8, 2, d)) {
    if (mo < 1 || mo > 12 || d < 1 || d > 31) return false;
    s.year = static_cast<SQLSMALLINT>(y);
    s.month = static_cast<SQLUSMALLINT>(mo);
    s.day = static_cast<SQLUSMALLINT>(d);
    if (t.size() == 10) return true;
    if (t[10] != u' ' && t[10] != u'T') return false;
    return ParseTime(t.substr(11), s);
  }
  return ParseTime(t, s);
}

void Append(std::u16string& out, const char* first, const char* last) { out.append(first, last); }

// A whole number already written as it would be printed: no plus sign, no leading zero,
// no "-0" (the parse has checked the range).
bool CanonicalInteger(std::u16string_view t) {
  std::size_t i = !t.empty() && t[0] == u'-' ? 1 : 0;
  if (i >= t.size() || t[0] == u'+') return false;
  return t[i] != u'0' || t.size() == 1;
}

// The number of decimals of a real written as `-?(0|[1-9][0-9]{0,8})(\.[0-9]{1,6})?`, -1
// for any other text. Such a real is within 2^-23 of its text, far nearer than the half
// millionth that would round its six-decimal form another way: that form is the text
// itself with zeros added, and neither a parse nor a print is needed.
int ShortDecimals(std::u16string_view t) {
  std::size_t i = !t.empty() && t[0] == u'-' ? 1 : 0;
  const std::size_t whole = i;
  while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') ++i;
  const std::size_t digits = i - whole;
  if (digits == 0 || digits > 9 || (digits > 1 && t[whole] == u'0')) return -1;
  if (i == t.size()) return 0;
  if (t[i] != u'.') return -1;
  const std::size_t point = ++i;
  while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') ++i;
  const std::size_t decimals = i - point;
  return i == t.size() && decimals >= 1 && decimals <= 6 ? static_cast<int>(decimals) : -1;
}

// "yyyy-mm-dd hh:mm:ss" exactly, the form a timestamp is written in.
bool IsPlainStamp(std::u16string_view t) {
  if (t.size() != 19 || t[4] != u'-' || t[7] != u'-' || t[10] != u' ' || t[13] != u':' || t[16] != u':') return false;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18})
    if (t[i] < u'0' || t[i] > u'9') return false;
  return true;
}

// `value` with six decimals, as to_chars(fixed, 6) writes it. A value whose millionths
// come out whole below 2^50 is written from that whole number: the exact product then
// lies within an eighth of it, so rounding cannot go another way.
void AppendFixed6(std::u16string& out, double value, char* buf, std::size_t size) {
  const double millionths = value * 1e6;
  if (!(std::fabs(millionths) < 0x1p50) || millionths != std::trunc(millionths)) {
    auto r = std::to_chars(buf, buf + size, value, std::chars_format::fixed, 6);
    Append(out, buf, r.ptr);
    return;
  }
  const auto whole = static_cast<std::uint64_t>(std::fabs(millionths));
  if (std::signbit(value)) out.push_back(u'-');
  auto r = std::to_chars(buf, buf + size, whole / 1000000);
  Append(out, buf, r.ptr);
  out.push_back(u'.');
  std::uint64_t fraction = whole % 1000000;
  char16_t digits[6];
  for (int i = 5; i >= 0; --i, fraction /= 10) digits[i] = static_cast<char16_t>(u'0' + fraction % 10);
  out.append(digits, 6);
}

void AppendNumber(std::u16string& out, int value, int width) {
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  for (int pad = width - static_cast<int>(r.ptr - buf); pad > 0; --pad) out.push_back(u'0');
  Append(out, buf, r.ptr);
}

}  // namespace

bool CDBColumn::Describe(SQLHSTMT stmt, SQLUSMALLINT number, std::u16string_view connectString) {
  SQLWCHAR name[2550] = {};
  SQLSMALLINT nameLen = 0;
  SQLRETURN rc =
      SQLDescribeColW(stmt, number, name, 2550, &nameLen, &sqlType_, &columnSize_, &decimalDigits_, &nullable_);
  if (!Succeeded(rc)) return false;
  name_ = FromW(name, 2549);
  sqlType_ = Odbc2TypeCode(sqlType_);
  if ((ContainsAfterFirst(connectString, u"DriverId=790") || ContainsAfterFirst(connectString, u"DriverId=1046")) &&
      sqlType_ == SQL_VARCHAR)
    columnSize_ = 1024;
  if (ContainsAfterFirst(connectString, u"Client Access ODBC Driver (32-bit)") && sqlType_ == SQL_CHAR) ++columnSize_;
  if (IsTextType(sqlType_)) sqlType_ = SQL_WCHAR;
  return true;
}

void CDBColumn::Zero() {
  null_ = false;
  asIs_ = false;
  text_.clear();
  bytes_.assign(bytes_.size(), 0);
  integer_ = 0;
  real_ = 0;
  stamp_ = {};
}

bool CDBColumn::Bind(SQLHSTMT stmt, SQLUSMALLINT number) {
  if (!ReadsAsText(sqlType_)) return false;
  bound_.assign(kBoundBytes + 1, '\0');
  if (Succeeded(SQLBindCol(stmt, number, SQL_C_CHAR, bound_.data(), static_cast<SQLLEN>(bound_.size()), &boundLength_)))
    return true;
  bound_.clear();
  return false;
}

bool CDBColumn::Read(SQLHSTMT stmt, SQLUSMALLINT number) {
  // Only what this column's type writes from is set again: the text keeps its storage
  // (a text cleared first would be filled with zeros before every value is widened).
  null_ = false;
  asIs_ = false;
  SQLRETURN rc = SQL_SUCCESS;
  switch (sqlType_) {
    case SQL_BINARY:
    case SQL_VARBINARY:
      rc = ReadBinaryData(stmt, number, bytes_, null_);
      break;
    default:
      if (!ReadsAsText(sqlType_)) {  // SQL_LONGVARBINARY and others read as empty
        Zero();
        return true;
      }
      // Every value is read as the text the database holds and then checked against
      // the declared type here: the driver's own conversion would read a value that does
      // not fit as null or cut it ('3.75' in an INTEGER column as 3).
      if (!bound_.empty() && boundLength_ == SQL_NULL_DATA) {
        null_ = true;
      } else {
        const bool whole = !bound_.empty() && boundLength_ >= 0 && static_cast<std::size_t>(boundLength_) <= kBoundBytes;
        if (!whole || !WidenAscii(bound_.data(), static_cast<std::size_t>(boundLength_), text_))
          rc = ReadTextData(stmt, number, text_, null_, &chunk_);
      }
      if (Succeeded(rc) && !null_) TakeTypedValue();
      break;
  }
  if (!Succeeded(rc)) {
    Zero();
    return false;
  }
  return true;
}

void CDBColumn::TakeTypedValue() {
  bool fits = true;
  switch (sqlType_) {
    case SQL_INTEGER:
    case SQL_SMALLINT:
    case SQL_TINYINT:
    case SQL_BIGINT:
      // A whole number already in its printed form is given as it is, fitting or not.
      if (CanonicalInteger(text_)) {
        asIs_ = true;
        return;
      }
      fits = ParseNumber(text_, integer_);
      break;
    case SQL_BIT:
      fits = ParseNumber(text_, integer_);
      break;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
      // A single-precision value is rounded to its float first, which the text cannot show.
      if (sqlType_ != SQL_REAL)
        if (const int decimals = ShortDecimals(text_); decimals >= 0) {
          if (decimals == 0) text_.push_back(u'.');
          text_.append(static_cast<std::size_t>(6 - decimals), u'0');
          asIs_ = true;
          return;
        }
      fits = ParseNumber(text_, real_);
      if (fits && sqlType_ == SQL_REAL) real_ = static_cast<double>(static_cast<float>(real_));
      break;
    case SQL_DATE:
    case SQL_TIME:
    case SQL_TIMESTAMP:
      // So is a timestamp already in the form written here.
      if (sqlType_ == SQL_TIMESTAMP && IsPlainStamp(text_)) {
        asIs_ = true;
        return;
      }
      fits = ParseStamp(text_, stamp_);
      break;
    default:
      asIs_ = true;  // texts and decimal numbers are given as they come
      return;
  }
  asIs_ = !fits;
}

std::u16string CDBColumn::FormatValue() const {
  std::u16string t;
  FormatValue(t);
  return t;
}

void CDBColumn::FormatValue(std::u16string& t) const {
  t.clear();
  AppendValue(t);
}

void CDBColumn::AppendTypedValue(std::u16string& t) const {
  char buf[512];
  switch (sqlType_) {
    case SQL_WCHAR:
    case SQL_NUMERIC:
    case SQL_DECIMAL:
      t.append(text_);
      break;
    case SQL_INTEGER:
    case SQL_SMALLINT:
    case SQL_TINYINT:
    case SQL_BIGINT: {
      auto r = std::to_chars(buf, buf + sizeof buf, integer_);
      Append(t, buf, r.ptr);
      break;
    }
    case SQL_BIT:
      t.append(integer_ ? u"1" : u"0");
      break;
    case SQL_BINARY: {
      std::uint64_t v = 0;
      for (unsigned char b : bytes_) v = (v << 8) | b;
      auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v));
      Append(t, buf, r.ptr);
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
    case SQL_DOUBLE: {
      // Six decimals as "%f" writes them (to_chars rounds the same way and needs no
      // locale); 512 characters hold any double.
      AppendFixed6(t, real_, buf, sizeof buf);
      break;
    }
    case SQL_DATE:
    case SQL_TIME:
    case SQL_TIMESTAMP:
      if (sqlType_ != SQL_TIME) {
        AppendNumber(t, stamp_.year, 4);
        t.push_back(u'-');
        AppendNumber(t, stamp_.month, 2);
        t.push_back(u'-');
        AppendNumber(t, stamp_.day, 2);
        if (sqlType_ == SQL_DATE) break;
        t.push_back(u' ');
      }
      AppendNumber(t, stamp_.hour, 2);
      t.push_back(u':');
      AppendNumber(t, stamp_.minute, 2);
      t.push_back(u':');
      AppendNumber(t, stamp_.second, 2);
      break;
    default:
      break;
  }
}

}  // namespace dblink::odbc
