// Rows as the databases' own command-line clients print them, for comparing with what the
// module fetched.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport::db {

using Rows = std::vector<std::vector<std::string>>;

// Splits client output into rows and fields; fields equal to `null` become empty.
Rows SplitRows(const std::string& out, char rowSeparator, char fieldSeparator, const std::string& null = {});

// A query's rows through the sqlite3 tool (NULL as an empty field).
Rows SqliteRows(const std::filesystem::path& file, const std::string& sql);

}  // namespace testsupport::db
