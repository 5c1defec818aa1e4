// Data sources the program writes for the user itself, through the driver manager's
// installer library, into the user's own data source file (what odbcinst and every ODBC
// program read), so that a database file is reached without editing that file by hand.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace plat::odbc {

// The first installed driver (its odbcinst.ini section name) whose name or library file
// holds one of `words` (compared in upper case); empty when none does.
std::string FindInstalledDriver(const std::vector<std::string_view>& words);

// The Database value of the user's data source `name`; empty when it has none.
std::string UserDataSourceDatabase(const std::string& name);

// Writes the user's data source `name` for `driver` on the database file. False with the
// installer's reason in `error` when the name is unusable or the installer refuses.
bool WriteUserDataSource(const std::string& name, const std::string& driver, const std::string& database,
                         std::string& error);

}  // namespace plat::odbc
