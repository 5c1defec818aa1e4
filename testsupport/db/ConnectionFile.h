// Connection files of the database connection module written with the sqlite3 tool, as
// the connection file format lays them out.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testsupport::db {

struct ConnectionColumn {
  std::string name;
  std::string alias;
  std::string format;
  std::string custom;
};

// Writes "<folder>/<name>.dbset"; false (with the tool's output in `error`) on failure.
bool WriteConnectionFile(const std::filesystem::path& folder, const std::string& name,
                         const std::map<std::string, std::string>& main, const std::vector<ConnectionColumn>& columns,
                         std::string* error = nullptr);

// A SQLite file "<folder>/<table>.db" made with the sqlite3 tool from `sql`, behind the
// connection `name` in the connection folder "<folder>/DbSetup" (made when missing): a
// SQLite data source on that one table with the columns given. Returns the connection
// folder; an empty path (with the tool's output in `error`) on failure.
std::filesystem::path WriteSqliteConnection(const std::filesystem::path& folder, const std::string& name,
                                            const std::string& table, const std::string& sql,
                                            const std::vector<ConnectionColumn>& columns, std::string* error = nullptr);

}  // namespace testsupport::db
