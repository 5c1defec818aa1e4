// Shared by the store tests: a bound SQLite engine and the sqlite3 tool as the check.
#pragma once
#include <filesystem>
#include <string>

#include "engine/core/sql/Sql3Engine.h"
#include "testsupport/TempFolder.h"

namespace storetest {

inline std::u16string W(const std::filesystem::path& p) {
  std::string s = p.string();
  return std::u16string(s.begin(), s.end());
}

inline std::string Sqlite3(const std::filesystem::path& db, const std::string& sql) {
  return testsupport::RunCommand("sqlite3 " + testsupport::ShellQuote(db.string()) + " " +
                                 testsupport::ShellQuote(sql) + " 2>&1");
}

struct Engine {
  Engine() { bound = engine.SQL3_OpenDatabaseEngine(CSql3Engine::DefaultLibraryPath().c_str(), 0) == 1; }
  CSql3Engine engine;
  bool bound = false;
};

}  // namespace storetest
