// The ODBC data sources the driver manager knows, and the user's own data source file,
// which takes the place of the administrator program: Linux has none, so the wizard opens
// the file the driver manager reads with the desktop's opener.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace dblink {

struct DataSourceEntry {
  std::u16string name;
  bool system = false;        // registered for the machine, not only for this user
  std::u16string description;  // as the driver manager gives it: the driver's name
};

// The user's data sources, then the system's that the user has none of the same name of,
// ordered by name without regard to case.
std::vector<DataSourceEntry> EnumerateDataSources();

// The user's odbc.ini as the driver manager finds it: $ODBCINI, else ~/.odbc.ini.
std::filesystem::path UserOdbcIniPath();

// Opens the user's odbc.ini with "xdg-open" (one argument, no shell), creating it empty with
// mode 0600 when it is missing. False, with nothing changed, when there is no opener; false
// also when it could not be started.
bool OpenUserOdbcIni();

}  // namespace dblink
