// 100,000 SQLite rows read through DbIf_GetFirstRowValue and DbIf_GetNextRowValue (as the
// designer reads them, joined by "|" into a 512 KiB buffer) against the sqlite3 tool
// printing the same rows, in alternating rounds of one run. Prints the median ratio.
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/common/Interleaved.h"
#include "bench/common/SqliteItems.h"
#include "modules/dsbridge/entry/DbIf.h"

namespace {

constexpr int kRows = 100000;

std::u16string Widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

int ReadThroughDbIf(DBIF_SESSION s, std::vector<char16_t>& row) {
  const char16_t* query = u"SELECT [items].[id],[items].[name],[items].[price],[items].[made] FROM [items]";
  char16_t fields[256];
  if (DbIf_ExecuteQueryReturnFields(s, query, 1, fields, 256, nullptr) <= 0) return -1;
  int rows = 0;
  const int room = static_cast<int>(row.size());
  for (int more = DbIf_GetFirstRowValue(s, row.data(), room, nullptr, u"|", u""); more;
       more = DbIf_GetNextRowValue(s, row.data(), room, nullptr, u"|", u""))
    ++rows;
  return rows;
}

}  // namespace

int main() {
  const benchutil::ItemsDatabase f = benchutil::MakeItemsDatabase(kRows);
  DBIF_SESSION s = DbIf_OpenSession();
  std::vector<char> record(sizeof(DBIF_CONNECTION) + 512 * sizeof(char16_t));
  auto* r = reinterpret_cast<DBIF_CONNECTION*>(record.data());
  const std::u16string name = u"##" + Widen("Driver={SQLite3 ODBC Driver};Database=" + f.db.string() + ";");
  std::copy(name.begin(), name.end(), r->name);
  if (!DbIf_OpenConnection(s, r, 512)) throw std::runtime_error("the SQLite file cannot be opened");
  std::vector<char16_t> row(512 * 1024 / 2);

  auto dbif = [&] {
    if (ReadThroughDbIf(s, row) != kRows) throw std::runtime_error("wrong number of rows through DbIf_");
  };
  auto tool = [&] {
    if (benchutil::SqliteToolLines(f) != kRows) throw std::runtime_error("wrong number of lines");
  };
  const auto m = benchutil::MeasureInterleaved(tool, dbif, 1, 5);
  std::printf("DsBridgeRowsBench: %d rows, 4 columns: DbIf_ row values %.1f ms, sqlite3 tool %.1f ms, ratio %.2f\n",
              kRows, m.bNanos / 1e6, m.aNanos / 1e6, m.ratio);
  DbIf_CloseSession(s);
  std::filesystem::remove_all(f.dir);
  return 0;
}
