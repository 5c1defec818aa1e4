#include "modules/dblink/odbc/SelectBuilder.h"

#include <string>

namespace dblink {

std::u16string RowLimitText(const RowLimitStyle& style, int n) {
  if (n < 1) return {};
  std::string number = std::to_string(n);
  return style.keyword + u" " + std::u16string(1, style.character) + std::u16string(number.begin(), number.end()) +
         style.end;
}

std::u16string BuildSelectText(const std::u16string& selectQuery, const std::u16string& quotedTable,
                               const std::vector<std::u16string>& quotedColumns, int rowLimit,
                               const RowLimitStyle& style) {
  std::u16string limit = RowLimitText(style, rowLimit);
  std::u16string prefix = style.beforeColumns ? limit : std::u16string();
  std::u16string suffix = style.beforeColumns ? std::u16string() : limit;
  if (!selectQuery.empty()) {
    std::u16string query = selectQuery;
    if (auto blank = query.find(u' '); blank != std::u16string::npos) query.erase(0, blank + 1);
    return u"SELECT " + prefix + u" " + query + u" " + suffix + u";";
  }
  std::u16string columns;
  for (std::size_t i = 0; i < quotedColumns.size(); ++i) {
    if (i) columns += u", ";
    columns += quotedColumns[i];
  }
  return u"SELECT " + prefix + u" " + columns + u" FROM " + quotedTable + u" " + suffix + u";";
}

}  // namespace dblink
