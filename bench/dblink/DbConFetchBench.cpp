// 100,000 SQLite rows fetched through the DbCon_ entry points, printed by the sqlite3 tool,
// and read as text straight through the SQLite ODBC driver, in one run. The ratios are
// taken from rounds that run the three one after another, so that the load of the
// machine weighs on all of them alike; the driver alone shows the floor under DbCon_.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/common/Interleaved.h"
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
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
              std::to_string(kRows) +
              ") INSERT INTO items SELECT i, 'Item number ' || i, i * 0.25, '2024-01-26 09:05:03' FROM n;"));
    std::string dbset = (x.conns / "Items.dbset").string();
    std::string sql =
        "CREATE TABLE [Main]([Main_Name] TEXT NOT NULL DEFAULT '', [Main_Value] TEXT NOT NULL DEFAULT '');"
        "CREATE TABLE [Columns]([Columns_Key] TEXT NOT NULL DEFAULT '', [Columns_Name] TEXT NOT NULL DEFAULT '',"
        " [Columns_Value] TEXT NOT NULL DEFAULT '');"
        "INSERT INTO Main VALUES('DatabaseType','16'),('Filename','" +
        x.db.string() + "'),('Tables','items');";
    const char* cols[] = {"id", "name", "price", "made"};
    for (int i = 0; i < 4; ++i)
      sql += "INSERT INTO Columns VALUES('" + std::to_string(i + 1) + "','Name','" + cols[i] + "');";
    Run("sqlite3 " + Quote(dbset) + " " + Quote(sql));
    return x;
  }();
  return f;
}

// One pass of each reader; each gives the number of rows it read.
int DbConPass(const Fixture& f) {
  std::u16string conns = plat::Utf8ToUtf16(f.conns.string());
  std::vector<char16_t> buf(4096);
  DbConHandle h = DbCon_OpenSession(0, 1, nullptr, conns.c_str());
  if (!h) return -1;
  int rows = 0;
  if (DbCon_OpenConnection(h, u"Items") == 1)
    for (int r = DbCon_GetNextRecord(h, 1, u'|', buf.data(), 4096); r == 1;
         r = DbCon_GetNextRecord(h, 0, u'|', buf.data(), 4096))
      ++rows;
  DbCon_CloseConnection(h);
  DbCon_CloseSession(h);
  return rows;
}

int ToolPass(const Fixture& f) {
  std::string cmd =
      "sqlite3 -batch -noheader " + Quote(f.db.string()) + " " + Quote("SELECT id, name, price, made FROM items");
  std::vector<char> buf(1 << 16);
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  int lines = 0;
  std::size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
    for (std::size_t i = 0; i < n; ++i) lines += buf[i] == '\n';
  pclose(p);
  return lines;
}

// The driver with nothing of DbLink: the same connection string and cursor, each value
// read as wide text.
int DriverPass(const Fixture& f) {
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
  std::string connect = "Driver=SQLite3 ODBC Driver;Database=" + f.db.string() +
                        ";StepAPI=0;SyncPragma=;NoTXN=0;Timeout=5000;ShortNames=0;LongNames=0;NoCreat=0;NoWCHAR=0;"
                        "LoadExt=;";
  int rows = -1;
  if (SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(connect.data()), SQL_NTS, nullptr, 0,
                                     nullptr, SQL_DRIVER_NOPROMPT))) {
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
    SQLSetStmtAttr(stmt, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(SQL_CURSOR_STATIC), 0);
    char sql[] = "SELECT \"id\", \"name\", \"price\", \"made\" FROM \"items\"";
    if (SQL_SUCCEEDED(SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(sql), SQL_NTS))) {
      rows = 0;
      SQLWCHAR value[256];
      SQLLEN length = 0;
      while (SQL_SUCCEEDED(SQLFetch(stmt))) {
        for (SQLUSMALLINT c = 1; c <= 4; ++c) SQLGetData(stmt, c, SQL_C_WCHAR, value, sizeof value, &length);
        ++rows;
      }
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    SQLDisconnect(dbc);
  }
  SQLFreeHandle(SQL_HANDLE_DBC, dbc);
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  return rows;
}

template <int (*Pass)(const Fixture&)>
void BM_Pass(benchmark::State& state) {
  const Fixture& f = Setup();
  for (auto _ : state)
    if (Pass(f) != kRows) {
      state.SkipWithError("wrong number of rows");
      break;
    }
  state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_Pass<DbConPass>)->Name("BM_DbConFetch")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pass<ToolPass>)->Name("BM_Sqlite3Tool")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pass<DriverPass>)->Name("BM_OdbcDriverAlone")->Unit(benchmark::kMillisecond);

double Millis(int (*pass)(const Fixture&), const Fixture& f) {
  auto start = std::chrono::steady_clock::now();
  if (pass(f) != kRows) throw std::runtime_error("wrong number of rows");
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void PrintRatios() {
  const Fixture& f = Setup();
  std::vector<double> dbconTool, driverTool, dbconDriver;
  for (int round = 0; round < 9; ++round) {
    double dbcon = Millis(DbConPass, f), tool = Millis(ToolPass, f), driver = Millis(DriverPass, f);
    dbconTool.push_back(dbcon / tool);
    driverTool.push_back(driver / tool);
    dbconDriver.push_back(dbcon / driver);
  }
  std::printf(
      "Time for %d rows, median of 9 rounds: DbCon_ / sqlite3 tool %.2f; ODBC driver alone / sqlite3 tool %.2f;"
      " DbCon_ / ODBC driver alone %.2f\n",
      kRows, benchutil::Median(dbconTool), benchutil::Median(driverTool), benchutil::Median(dbconDriver));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  PrintRatios();
  std::error_code ec;
  fs::remove_all(Setup().dir, ec);
  benchmark::Shutdown();
  return 0;
}
