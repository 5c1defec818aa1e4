// 100,000 SQLite rows fetched through the DbCon_ entry points and printed by the sqlite3
// tool, in one run; prints the ratio of the two times.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "modules/dblink/entry/DbCon.h"
#include "platform/text/Codepage.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRows = 100000;

struct Fixture {
  fs::path dir;
  fs::path db;
  fs::path conns;
};

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

void Run(const std::string& cmd) {
  if (std::system(cmd.c_str()) != 0) throw std::runtime_error("failed: " + cmd);
}

// The driver manager is pointed at a private configuration, never the machine's own.
void PrivateOdbcConfig(const fs::path& dir) {
  fs::path drivers;
  for (const char* d : {"/usr/lib/x86_64-linux-gnu/odbc", "/usr/lib/aarch64-linux-gnu/odbc", "/usr/lib/odbc"})
    if (fs::exists(fs::path(d) / "libsqlite3odbc.so")) drivers = d;
  if (drivers.empty()) throw std::runtime_error("the SQLite ODBC driver is not installed");
  std::ofstream(dir / "odbcinst.ini") << "[SQLite3 ODBC Driver]\nDriver=" << (drivers / "libsqlite3odbc.so").string()
                                      << "\n";
  std::ofstream(dir / "odbc.ini").close();
  setenv("ODBCSYSINI", dir.c_str(), 1);
  setenv("ODBCINSTINI", "odbcinst.ini", 1);
  setenv("ODBCINI", (dir / "odbc.ini").c_str(), 1);
}

const Fixture& Setup() {
  static Fixture f = [] {
    Fixture x;
    std::string templ = (fs::temp_directory_path() / "ovnbench-XXXXXX").string();
    if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    x.dir = templ;
    x.db = x.dir / "rows.db";
    x.conns = x.dir / "DbSetup";
    fs::create_directories(x.conns);
    PrivateOdbcConfig(x.dir);
    Run("sqlite3 " + Quote(x.db.string()) + " " +
        Quote("CREATE TABLE items(id INTEGER PRIMARY KEY, name TEXT, price DOUBLE, made TIMESTAMP);"
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kRows) +
              ") INSERT INTO items SELECT i, 'Item number ' || i, i * 0.25, '2024-01-26 09:05:03' FROM n;"));
    std::string dbset = (x.conns / "Items.dbset").string();
    std::string sql =
        "CREATE TABLE [Main]([Main_Name] TEXT NOT NULL DEFAULT '', [Main_Value] TEXT NOT NULL DEFAULT '');"
        "CREATE TABLE [Columns]([Columns_Key] TEXT NOT NULL DEFAULT '', [Columns_Name] TEXT NOT NULL DEFAULT '',"
        " [Columns_Value] TEXT NOT NULL DEFAULT '');"
        "INSERT INTO Main VALUES('DatabaseType','16'),('Filename','" + x.db.string() + "'),('Tables','items');";
    const char* cols[] = {"id", "name", "price", "made"};
    for (int i = 0; i < 4; ++i)
      sql += "INSERT INTO Columns VALUES('" + std::to_string(i + 1) + "','Name','" + cols[i] + "');";
    Run("sqlite3 " + Quote(dbset) + " " + Quote(sql));
    return x;
  }();
  return f;
}

void BM_DbConFetch(benchmark::State& state) {
  const Fixture& f = Setup();
  std::u16string conns = plat::Utf8ToUtf16(f.conns.string());
  std::vector<char16_t> buf(4096);
  for (auto _ : state) {
    DbConHandle h = DbCon_OpenSession(0, 1, nullptr, conns.c_str());
    if (!h || DbCon_OpenConnection(h, u"Items") != 1) {
      state.SkipWithError("the connection does not open");
      break;
    }
    int rows = 0;
    for (int r = DbCon_GetNextRecord(h, 1, u'|', buf.data(), 4096); r == 1;
         r = DbCon_GetNextRecord(h, 0, u'|', buf.data(), 4096))
      ++rows;
    DbCon_CloseConnection(h);
    DbCon_CloseSession(h);
    if (rows != kRows) state.SkipWithError("wrong number of rows");
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_Sqlite3Tool(benchmark::State& state) {
  const Fixture& f = Setup();
  std::string cmd = "sqlite3 -batch -noheader " + Quote(f.db.string()) + " " +
                    Quote("SELECT id, name, price, made FROM items");
  std::vector<char> buf(1 << 16);
  for (auto _ : state) {
    FILE* p = popen(cmd.c_str(), "r");
    int lines = 0;
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
      for (std::size_t i = 0; i < n; ++i) lines += buf[i] == '\n';
    pclose(p);
    if (lines != kRows) state.SkipWithError("wrong number of rows");
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_DbConFetch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqlite3Tool)->Unit(benchmark::kMillisecond);

// Keeps the time per iteration of each benchmark to print their ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.iterations > 0) perIteration_[r.benchmark_name()] = r.real_accumulated_time / static_cast<double>(r.iterations);
    ConsoleReporter::ReportRuns(runs);
  }
  double Of(const std::string& name) const {
    auto it = perIteration_.find(name);
    return it == perIteration_.end() ? 0 : it->second;
  }

 private:
  std::map<std::string, double> perIteration_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double dbcon = reporter.Of("BM_DbConFetch"), tool = reporter.Of("BM_Sqlite3Tool");
  if (dbcon > 0 && tool > 0)
    std::printf("DbCon_ / sqlite3 tool time for %d rows: %.2f\n", kRows, dbcon / tool);
  std::error_code ec;
  fs::remove_all(Setup().dir, ec);
  benchmark::Shutdown();
  return 0;
}
