// The rows of the connection information and the text that is copied from them.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "modules/dblink/services/DbLinkTexts.h"

class ConnectionSettings;
class DbConSession;

namespace dblink {

struct InfoRow {
  dblinktext::Id labelText;
  std::u16string value;
};

// The property rows in their order; optional rows only when their value is not empty;
// the Windows authentication row (empty value) only when it is on. The connection
// string is shown without its marker, program and password entries.
std::vector<InfoRow> BuildInfoRows(const ConnectionSettings& settings, const std::u16string& kindName,
                                   const std::u16string& connectionString, const std::u16string& tablesShown);

// What the information dialog shows of a named connection.
struct ConnectionInfo {
  std::vector<InfoRow> rows;
  std::vector<std::u16string> columns;  // the names of the connection's column list
};
// Opens the named connection with a connection object of its own (independent of any the
// session holds), gathers the information and closes it. False when it cannot be opened.
bool GatherConnectionInfo(DbConSession& session, const std::u16string& connectionName, ConnectionInfo& out);

// "<title>:\r\n\r\n", each "<label>:" padded with spaces to 30 characters (not cut) and its
// value, "\r\n<columns title>:\r\n\r\n" and every column name on its own line.
std::u16string BuildInfoCopyText(const std::u16string& title,
                                 const std::vector<std::pair<std::u16string, std::u16string>>& rows,
                                 const std::u16string& columnsTitle, const std::vector<std::u16string>& columns);

}  // namespace dblink
