// What unixODBC's configuration tells about drivers and data sources (odbcinst.ini and
// odbc.ini, found through ODBCSYSINI, ODBCINSTINI and ODBCINI as the driver manager
// finds them).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace dblink {

// The names of the installed drivers in the order the configuration lists them; false
// when the list cannot be read.
bool GetInstalledOdbcDrivers(std::vector<std::u16string>& names);

// A data source's settings as one text "name=value;name=value": the system data source
// with the system flag set, else the user's. "LastUser" becomes "User", an empty "UID" is
// left out, and so is every password entry. Empty when there is no such data source.
std::u16string ReadOdbcDataSourceValues(std::u16string_view dataSource, bool system);

}  // namespace dblink
