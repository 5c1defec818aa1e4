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

}  // namespace testsupport::db
