// The user's own ODBC data source file, which takes the place of the administrator program:
// Linux has none, so the wizards open the file the driver manager reads with the desktop's
// opener.
#pragma once
#include <filesystem>

namespace plat {

// The user's odbc.ini as the driver manager finds it: $ODBCINI, else ~/.odbc.ini.
std::filesystem::path UserOdbcIniPath();

// Opens the user's odbc.ini with "xdg-open" (one argument, no shell), creating it empty with
// mode 0600 when it is missing. False, with nothing changed, when there is no opener; false
// also when it could not be started.
bool OpenUserOdbcIni();

}  // namespace plat
