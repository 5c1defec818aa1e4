// Shared by the store tests: a bound SQLite engine and the sqlite3 tool as the check.
#pragma once
#include <filesystem>
#include <string>

#include "engine/core/sql/Sql3Engine.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TextConvert.h"

namespace storetest {

using namespace testsupport::text;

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
