// One result column of a direct statement: its description and the value of the current
// row, read whole after each fetch and turned into text by its SQL data type. A value
// that does not fit the declared type (SQLite keeps any value in any column) is given as
// it is stored.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/odbc/OdbcApi.h"

namespace dblink::odbc {

class CDBColumn {
 public:
  virtual ~CDBColumn() = default;

  // Describes column `number` (from 1) of an executed statement. Text types become
  // SQL_WCHAR; the date and time codes of ODBC 3 are reported by their older numbers.
  bool Describe(SQLHSTMT stmt, SQLUSMALLINT number, std::u16string_view connectString);
  // Binds a buffer that each fetch fills with the value as narrow text, so that reading
  // a value asks nothing more of the driver unless it is longer than the buffer or holds
  // anything but ASCII (only ASCII reads the same narrow and wide). Only for a driver that
  // allows reading a bound column again (SQL_GD_BOUND), which is how the others are read
  // whole, as wide text. False when the column is not bound.
  bool Bind(SQLHSTMT stmt, SQLUSMALLINT number);
  // Reads the current row's value (after a successful fetch). False on a driver error;
  // the value then reads as empty.
  bool Read(SQLHSTMT stmt, SQLUSMALLINT number);
  // The value after a fetch that gave no row: zero, or empty for texts.
  void Zero();

  std::u16string FormatValue() const;
  // The same into `out`, whose storage is reused.
  void FormatValue(std::u16string& out) const;
  // The same added to the end of `out`: the fetch path writes every value so, straight
  // into the record's text. Most values are given as they were read.
  void AppendValue(std::u16string& out) const {
    if (null_) return;
    if (asIs_)
      out += text_;
    else
      AppendTypedValue(out);
  }

  const std::u16string& Name() const { return name_; }
  SQLSMALLINT SqlType() const { return sqlType_; }
  SQLULEN ColumnSize() const { return columnSize_; }

 private:
  // Takes the typed value from text_, or marks the text as given as it is.
  void TakeTypedValue();
  // The value written from its type.
  void AppendTypedValue(std::u16string& out) const;

  std::u16string name_;
  SQLSMALLINT sqlType_ = 0;
  SQLULEN columnSize_ = 0;
  SQLSMALLINT decimalDigits_ = 0;
  SQLSMALLINT nullable_ = 0;

  bool null_ = false;
  // text_ is given as it is: it does not fit the declared type, or is already in the
  // form written here
  bool asIs_ = false;
  std::u16string text_;
  std::vector<char16_t> chunk_;  // kept between rows: values are read through it
  std::vector<char> bound_;  // the bound buffer, when bound
  SQLLEN boundLength_ = 0;
  std::vector<unsigned char> bytes_;
  std::int64_t integer_ = 0;
  double real_ = 0;
  SQL_TIMESTAMP_STRUCT stamp_{};
};

}  // namespace dblink::odbc
