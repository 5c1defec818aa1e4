#include "testsupport/db/ConnectionFile.h"

#include "testsupport/TempFolder.h"

namespace testsupport::db {

namespace {
std::string Lit(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'')
      q += "''";
    else
      q.push_back(c);
  }
  return q + "'";
}

// Runs the SQL on the file with the sqlite3 tool; its output goes to `error`.
bool RunSqlite(const std::filesystem::path& file, const std::string& sql, std::string* error) {
  int status = 0;
  std::string out =
      RunCommand("sqlite3 -batch " + ShellQuote(file.string()) + " " + ShellQuote(sql) + " 2>&1", &status);
  if (error) *error = out;
  return status == 0;
}
}  // namespace

bool WriteConnectionFile(const std::filesystem::path& folder, const std::string& name,
                         const std::map<std::string, std::string>& main, const std::vector<ConnectionColumn>& columns,
                         std::string* error) {
  std::string sql =
      "PRAGMA page_size=1024;"
      "CREATE TABLE [Main]([Main_Name] TEXT NOT NULL DEFAULT '', [Main_Value] TEXT NOT NULL DEFAULT '');"
      "CREATE TABLE [Columns]([Columns_Key] TEXT NOT NULL DEFAULT '', [Columns_Name] TEXT NOT NULL DEFAULT '', "
      "[Columns_Value] TEXT NOT NULL DEFAULT '');";
  for (const auto& [k, v] : main) sql += "INSERT INTO Main VALUES(" + Lit(k) + "," + Lit(v) + ");";
  for (std::size_t i = 0; i < columns.size(); ++i) {
    std::string key = Lit(std::to_string(i + 1));
    const ConnectionColumn& c = columns[i];
    for (const auto& [k, v] : std::map<std::string, std::string>{
             {"Name", c.name}, {"Alias", c.alias}, {"Format", c.format}, {"Custom", c.custom}, {"NoDecimals", "-1"}})
      sql += "INSERT INTO Columns VALUES(" + key + "," + Lit(k) + "," + Lit(v) + ");";
  }
  std::filesystem::path file = folder / (name + ".dbset");
  std::filesystem::remove(file);
  return RunSqlite(file, sql, error);
}

std::filesystem::path WriteSqliteConnection(const std::filesystem::path& folder, const std::string& name,
                                            const std::string& table, const std::string& sql,
                                            const std::vector<ConnectionColumn>& columns, std::string* error) {
  const auto connections = folder / "DbSetup";
  std::filesystem::create_directories(connections);
  const auto db = folder / (table + ".db");
  if (!RunSqlite(db, sql, error)) return {};
  constexpr const char* kSqliteDatabaseType = "16";
  if (!WriteConnectionFile(connections, name,
                           {{"DatabaseType", kSqliteDatabaseType}, {"Filename", db.string()}, {"Tables", table}},
                           columns, error))
    return {};
  return connections;
}

}  // namespace testsupport::db
