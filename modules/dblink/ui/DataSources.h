// The ODBC data sources the driver manager knows, and the user's own data source file,
// which takes the place of the administrator program: Linux has none, so the wizard opens
// the file the driver manager reads with the desktop's opener.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/process/UserOdbcIni.h"

namespace dblink {

struct DataSourceEntry {
  std::u16string name;
  bool system = false;        // registered for the machine, not only for this user
  std::u16string description;  // as the driver manager gives it: the driver's name
};

// The user's data sources, then the system's that the user has none of the same name of,
// ordered by name without regard to case.
std::vector<DataSourceEntry> EnumerateDataSources();

// The user's odbc.ini and the opener that replaces the administrator program.
using plat::OpenUserOdbcIni;
using plat::UserOdbcIniPath;

}  // namespace dblink
