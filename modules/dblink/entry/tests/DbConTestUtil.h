// Helpers for the entry point tests: connection files written with the sqlite3 tool, and
// records read back through the entry points.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "modules/dblink/entry/DbCon.h"

#include "testsupport/TextConvert.h"

namespace dbcontest {

struct Column {
  std::string name;
  std::string alias;
  std::string format;
  std::string custom;
};

// Writes "<folder>/<name>.dbset" as the connection file format lays it out.
void WriteConnectionFile(const std::filesystem::path& folder, const std::string& name,
                         const std::map<std::string, std::string>& main, const std::vector<Column>& columns);

using testsupport::text::U16;
using testsupport::text::U8;

// Every record of the connection's query, split into values (restart, then next until 0).
std::vector<std::vector<std::string>> ReadAllRecords(DbConHandle h, char16_t separator = u'|');

// The text of a memory block from the module, freed.
std::string TakeBlockText(plat::HGLOBAL block);

// The last error text (fetched and cleared).
std::string LastError(DbConHandle h);

// Opens the connection's database directly and checks its query with a row limit of 2: the
// text, and the two rows it gives.
void CheckRowLimit(const std::filesystem::path& conns, const std::string& name, const std::string& limited);

// "%f" of the number a text starts with; empty stays empty.
std::string AsDouble(const std::string& s);

}  // namespace dbcontest
