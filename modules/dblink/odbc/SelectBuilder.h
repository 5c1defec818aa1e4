// The text of a connection's SELECT: the user's own query or the column list of a table,
// with the kind's row limit text in front of the columns or behind the table.
#pragma once
#include <string>
#include <vector>

namespace dblink {

// With a non-empty user query its first word is dropped and the rest placed after SELECT;
// otherwise the quoted columns (joined with ", ") are read from the quoted table.
std::u16string BuildSelectText(const std::u16string& selectQuery, const std::u16string& quotedTable,
                               const std::vector<std::u16string>& quotedColumns, const std::u16string& limitText,
                               bool limitBeforeColumns);

}  // namespace dblink
