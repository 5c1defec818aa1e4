// The text of a connection's SELECT: the user's own query or the column list of a table,
// with the kind's row limit in front of the columns or behind the table.
#pragma once
#include <string>
#include <vector>

namespace dblink {

struct RowLimitStyle {
  std::u16string keyword = u"TOP";
  char16_t character = u'(';
  std::u16string end = u")";
  bool beforeColumns = true;
};

// "%s %c%d%s" of the style and n; empty for n below 1.
std::u16string RowLimitText(const RowLimitStyle& style, int n);

// With a non-empty user query its first word is dropped and the rest placed after SELECT;
// otherwise the quoted columns (joined with ", ") are read from the quoted table.
std::u16string BuildSelectText(const std::u16string& selectQuery, const std::u16string& quotedTable,
                               const std::vector<std::u16string>& quotedColumns, int rowLimit,
                               const RowLimitStyle& style);

}  // namespace dblink
