// A private ODBC configuration for a test program: the driver manager is pointed at
// odbcinst.ini and odbc.ini in a temporary folder, never at the machine's own files.
// Call UseTestOdbcConfig() before the first ODBC call of the process (unixODBC reads
// the variables once).
#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace testsupport::db {

// Driver names registered in the private configuration.
inline constexpr const char* kSqliteDriver = "SQLite3 ODBC Driver";
inline constexpr const char* kPostgresDriver = "PostgreSQL Unicode";
inline constexpr const char* kMariaDbDriver = "MariaDB ODBC Driver";
// Under the names Debian's packages register them with.
inline constexpr const char* kFreeTdsDriver = "FreeTDS";
inline constexpr const char* kMdbToolsDriver = "MDBTools";

// Writes the configuration once per process and sets ODBCSYSINI, ODBCINSTINI and ODBCINI.
// Returns its folder. Throws when a driver library is missing.
const std::filesystem::path& UseTestOdbcConfig();

// Adds (or replaces) a system data source in the private odbc.ini (ODBCSYSINI's folder).
void AddDataSource(const std::string& name, const std::map<std::string, std::string>& values);
// Adds (or replaces) a data source of this user alone, in the private user file (ODBCINI).
void AddUserDataSource(const std::string& name, const std::map<std::string, std::string>& values);

// The folder of the installed ODBC driver libraries.
std::filesystem::path OdbcDriverFolder();

}  // namespace testsupport::db
