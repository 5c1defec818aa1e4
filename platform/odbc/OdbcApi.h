// Small RAII layer over the ODBC driver manager (unixODBC): handles, UTF-16 texts and
// diagnostics. SQLWCHAR is 16-bit on unixODBC, so char16_t texts pass straight through.
#pragma once
#include "platform/odbc/OdbcHeaders.h"

#include <string>
#include <string_view>

namespace plat::odbc {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC must use 16-bit SQLWCHAR");

inline SQLWCHAR* W(std::u16string& s) { return reinterpret_cast<SQLWCHAR*>(s.data()); }
inline SQLWCHAR* W(const std::u16string& s) { return reinterpret_cast<SQLWCHAR*>(const_cast<char16_t*>(s.data())); }
inline std::u16string FromW(const SQLWCHAR* s, std::size_t maxChars) {
  const char16_t* p = reinterpret_cast<const char16_t*>(s);
  std::size_t n = 0;
  while (n < maxChars && p[n]) ++n;
  return std::u16string(p, n);
}

inline bool Succeeded(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// One diagnostic record: the five-character SQL state and the driver's message.
struct OdbcDiag {
  std::u16string state;
  std::u16string message;
  SQLINTEGER native = 0;  // the driver's own error number
};

// The first diagnostic record of a handle (empty when there is none).
OdbcDiag FirstDiag(SQLSMALLINT handleType, SQLHANDLE handle);
// All diagnostic messages of a handle, one per line.
std::u16string AllDiagMessages(SQLSMALLINT handleType, SQLHANDLE handle);

// Owns one ODBC handle and frees it.
class OdbcHandle {
 public:
  OdbcHandle() = default;
  OdbcHandle(SQLSMALLINT type, SQLHANDLE h) : type_(type), h_(h) {}
  ~OdbcHandle() { Reset(); }
  OdbcHandle(OdbcHandle&& o) noexcept : type_(o.type_), h_(o.h_) { o.h_ = SQL_NULL_HANDLE; }
  OdbcHandle& operator=(OdbcHandle&& o) noexcept {
    if (this != &o) {
      Reset();
      type_ = o.type_;
      h_ = o.h_;
      o.h_ = SQL_NULL_HANDLE;
    }
    return *this;
  }
  OdbcHandle(const OdbcHandle&) = delete;
  OdbcHandle& operator=(const OdbcHandle&) = delete;

  SQLHANDLE get() const { return h_; }
  explicit operator bool() const { return h_ != SQL_NULL_HANDLE; }
  void Reset() {
    if (h_ != SQL_NULL_HANDLE) SQLFreeHandle(type_, h_);
    h_ = SQL_NULL_HANDLE;
  }

 private:
  SQLSMALLINT type_ = SQL_HANDLE_STMT;
  SQLHANDLE h_ = SQL_NULL_HANDLE;
};

// A new statement handle on a connection; empty on failure.
OdbcHandle AllocStatement(SQLHDBC dbc);

// A text the driver reports about a connection (SQLGetInfo); empty when it does not say.
std::u16string InfoText(SQLHDBC dbc, SQLUSMALLINT what);
// The driver's identifier quote character; empty when it has none or does not say.
std::u16string IdentifierQuoteChar(SQLHDBC dbc);

// The type code a column is described with. An ODBC 3 environment reports dates and times
// as 91, 92 and 93; the system speaks of them as DATE 9, TIME 10 and TIMESTAMP 11 (and reads
// their values with explicit C types), so they are mapped when a column is described.
inline SQLSMALLINT Odbc2TypeCode(SQLSMALLINT code) {
  switch (code) {
    case SQL_TYPE_DATE: return SQL_DATE;
    case SQL_TYPE_TIME: return SQL_TIME;
    case SQL_TYPE_TIMESTAMP: return SQL_TIMESTAMP;
    default: return code;
  }
}

}  // namespace plat::odbc
