// Shared by the SQLite layer tests: a bound engine and the command-line tools as the
// independent check.
#pragma once
#include <filesystem>
#include <string>

#include "engine/core/sql/Sql3Engine.h"
#include "engine/core/sql/Sql3If.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TextConvert.h"

namespace sqltest {

using namespace testsupport::text;

// Output of the sqlite3 tool for a statement on a database (rows as "a|b" lines).
inline std::string Sqlite3(const std::filesystem::path& db, const std::string& sql, int* status = nullptr) {
  return testsupport::RunCommand(
      "sqlite3 " + testsupport::ShellQuote(db.string()) + " " + testsupport::ShellQuote(sql) + " 2>&1", status);
}

// The same through the sqlcipher tool after the key pragma (no key pragma for an empty key).
inline std::string Sqlcipher(const std::filesystem::path& db, const std::string& key, const std::string& sql,
                             int* status = nullptr) {
  std::string cmd = "sqlcipher ";
  if (!key.empty()) cmd += "-cmd " + testsupport::ShellQuote("PRAGMA key='" + key + "';") + " ";
  return testsupport::RunCommand(
      cmd + testsupport::ShellQuote(db.string()) + " " + testsupport::ShellQuote(sql) + " 2>&1", status);
}

class BoundEngine {
 public:
  BoundEngine() { bound_ = engine_.SQL3_OpenDatabaseEngine(CSql3Engine::DefaultLibraryPath().c_str(), 0); }
  CSql3Engine* get() { return &engine_; }
  bool bound() const { return bound_ == 1; }

 private:
  CSql3Engine engine_;
  int bound_ = 0;
};

}  // namespace sqltest
