// Statement pieces and row reading shared by the parts of the SQLite label file.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/sql/Sql3If.h"
#include "engine/core/sql/Sql3Text.h"
#include "engine/label/files/PropText.h"

namespace dbfile {

// A text value as a quoted SQL literal.
inline std::u16string Lit(std::u16string_view text) { return u"'" + sqltext::DecorateSQLite3Data(text) + u"'"; }
inline std::u16string Num(long long n) {
  std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}
inline std::u16string Id(std::u16string_view name) { return sqltext::QuoteIdentifier(name); }

// The rows of a query, row after row; false when the statement failed.
template <class Text>
struct RowsOf {
  std::vector<Text> values;
  int columns = 0;
  int count = 0;
  const Text& at(int row, int column) const {
    return values[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column)];
  }
};
using Rows = RowsOf<std::u16string>;
inline bool Query(CSql3If& db, std::u16string_view statement, Rows& rows) {
  rows = Rows{};
  if (!db.SQL3_ExecuteQuery(statement)) return false;
  std::vector<std::u16string> names;
  rows.count = db.SQL3_GetQueryData(names, rows.values);
  rows.columns = static_cast<int>(names.size());
  if (rows.columns == 0 || rows.values.size() < static_cast<std::size_t>(rows.count) * rows.columns) rows.count = 0;
  return true;
}

// The hot paths (a label's fields) build statements and read rows in UTF-8, the form the
// property text and the library share. Texts come out as the wide form would give them:
// bytes that are no UTF-8 become U+FFFD.
std::string ValidUtf8(std::string_view text);
// Whether every byte is below 0x80 (then the text is valid UTF-8 as it stands).
bool IsAscii(std::string_view text);

using Utf8Rows = RowsOf<std::string>;
bool QueryUtf8(CSql3If& db, const std::string& statement, Utf8Rows& rows);

// A whole decimal number, optionally signed, with blanks around it; false otherwise.
bool ReadWholeNumber(std::u16string_view text, long long* value);

// The common field columns of FIELDS: the keys of the common property table in order.
struct CommonColumn {
  std::u16string name;
  bool text;
};
const std::vector<CommonColumn>& CommonColumns();

// "YYYY-MM-DD hh:mm:ss:mmm" of the local time now.
std::u16string TimeStamp();
// The user name stored with a version (at most 256 characters).
std::u16string VersionUser();

}  // namespace dbfile
