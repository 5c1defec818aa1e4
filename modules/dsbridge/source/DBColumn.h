// One result column of a DsBridge query: its description and the value of the current
// row. Values are read whole with SQLGetData and explicit C types right after each fetch,
// so no value is cut and no driver default decides how a value arrives.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/odbc/OdbcApi.h"

namespace dsbridge {

class CDbIfCore;

class CDBColumn {
 public:
  explicit CDBColumn(CDbIfCore* trace) : trace_(trace) {}
  virtual ~CDBColumn() = default;

  // Describes column `number` (from 1): the date and time codes come as 9, 10 and 11
  // whatever ODBC version the driver speaks; the driver quirks of the connect string apply.
  bool Describe(SQLHSTMT stmt, SQLUSMALLINT number, std::u16string_view connectString);
  // After describing: text columns are read as wide characters and carry type -8.
  void MarkTextAsWide();
  // Reads the current row's value; `maxBytes` caps a binary value (0: no cap). False on a
  // driver error, with the value empty.
  bool Read(SQLHSTMT stmt, SQLUSMALLINT number, std::size_t maxBytes = 0);
  // Reads the current row's value as bytes whatever type was described (a binary read).
  bool ReadBytes(SQLHSTMT stmt, SQLUSMALLINT number, std::size_t maxBytes);
  // No row: the value reads as empty (never a stale value).
  void Clear();

  // The value as text: empty for NULL.
  std::u16string GetValueText() const;
  // The bytes of a binary value as read.
  const std::vector<unsigned char>& Bytes() const { return bytes_; }
  bool IsNull() const { return null_; }

  std::u16string tableName;
  std::u16string columnName;
  SQLSMALLINT sqlType = 0;
  std::uint32_t columnSize = 0;
  SQLSMALLINT decimalDigits = 0;
  SQLSMALLINT nullable = 0;
  std::int8_t decimals = -1;
  std::u16string formatText;

 private:
  CDbIfCore* trace_;
  bool null_ = true;
  std::u16string text_;
  std::vector<unsigned char> bytes_;
  std::int64_t integer_ = 0;
  double real_ = 0;
  SQL_TIMESTAMP_STRUCT stamp_{};
};

}  // namespace dsbridge
