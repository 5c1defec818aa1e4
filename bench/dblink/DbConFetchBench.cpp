// 100,000 SQLite rows fetched through the DbCon_ entry points, printed by the sqlite3 tool,
// and read as text straight through the SQLite ODBC driver, in one run. The ratios are
// taken from rounds that run them one after another, so that the load of the machine
// weighs on all of them alike; the driver alone shows the floor under DbCon_, read as
// wide text value by value and into bound narrow buffers (how DbCon_ reads SQLite).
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
#include "bench/common/DbConRows.h"
#include "bench/common/SqliteItems.h"
#include "modules/dblink/entry/DbCon.h"
#include "platform/text/Codepage.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRows = 100000;

using Fixture = benchutil::ItemsDatabase;

const Fixture& Setup() {
  static Fixture f = benchutil::MakeItemsDatabase(kRows);
  return f;
}

// One pass of each reader; each gives the number of rows it read.
int DbConPass(const Fixture& f) { return benchutil::FetchItemsThroughDbCon(f); }

int ToolPass(const Fixture& f) { return benchutil::SqliteToolLines(f); }

// The driver with nothing of DbLink: the same connection string and cursor. `bound`: each
// value lands in a narrow text buffer bound to its column, the least any reader of this
// connection pays; otherwise each value is read as wide text.
template <bool bound>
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
      SQLCHAR narrow[4][256];
      SQLLEN length[4] = {};
      if (bound)
        for (SQLUSMALLINT c = 1; c <= 4; ++c)
          SQLBindCol(stmt, c, SQL_C_CHAR, narrow[c - 1], sizeof narrow[0], &length[c - 1]);
      while (SQL_SUCCEEDED(SQLFetch(stmt))) {
        if (!bound)
          for (SQLUSMALLINT c = 1; c <= 4; ++c) SQLGetData(stmt, c, SQL_C_WCHAR, value, sizeof value, &length[0]);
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
BENCHMARK(BM_Pass<DriverPass<false>>)->Name("BM_OdbcDriverAlone")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pass<DriverPass<true>>)->Name("BM_OdbcDriverBoundNarrow")->Unit(benchmark::kMillisecond);

double Millis(int (*pass)(const Fixture&), const Fixture& f) {
  auto start = std::chrono::steady_clock::now();
  if (pass(f) != kRows) throw std::runtime_error("wrong number of rows");
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void PrintRatios() {
  const Fixture& f = Setup();
  std::vector<double> dbconTool, driverTool, boundTool, dbconDriver, dbconBound;
  for (int round = 0; round < 9; ++round) {
    double dbcon = Millis(DbConPass, f), tool = Millis(ToolPass, f), driver = Millis(DriverPass<false>, f),
           bound = Millis(DriverPass<true>, f);
    dbconTool.push_back(dbcon / tool);
    driverTool.push_back(driver / tool);
    boundTool.push_back(bound / tool);
    dbconDriver.push_back(dbcon / driver);
    dbconBound.push_back(dbcon / bound);
  }
  std::printf(
      "DbLinkFetchBench: time for %d rows, median of 9 alternating rounds: DbCon_ / anchor sqlite3 tool %.2f; ODBC "
      "driver alone / anchor sqlite3 tool %.2f; DbCon_ / floor ODBC driver alone %.2f; ODBC driver bound narrow / "
      "anchor sqlite3 tool %.2f; DbCon_ / floor ODBC driver bound narrow %.2f\n",
      kRows, benchutil::Median(dbconTool), benchutil::Median(driverTool), benchutil::Median(dbconDriver),
      benchutil::Median(boundTool), benchutil::Median(dbconBound));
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
