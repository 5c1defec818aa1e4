#include "modules/dblink/odbc/SelectBuilder.h"

namespace dblink {

std::u16string BuildSelectText(const std::u16string& selectQuery, const std::u16string& quotedTable,
                               const std::vector<std::u16string>& quotedColumns, const std::u16string& limitText,
                               bool limitBeforeColumns) {
  std::u16string prefix = limitBeforeColumns ? limitText : std::u16string();
  std::u16string suffix = limitBeforeColumns ? std::u16string() : limitText;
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
