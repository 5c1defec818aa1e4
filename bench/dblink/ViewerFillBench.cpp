// The data viewer filled with 100,000 SQLite rows (the first chunk, then every remaining
// record) against the sqlite3 tool printing the same rows, in alternating rounds of one
// run. Prints the median ratio.
#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "bench/common/Interleaved.h"
#include "bench/common/SqliteItems.h"
#include "modules/dblink/entry/DbConSession.h"
#include "modules/dblink/odbc/DatabaseConnection.h"
#include "modules/dblink/ui/DataViewer.h"
#include "modules/dblink/ui/RowSource.h"
#include "platform/file/FileIO.h"

namespace {

constexpr int kRows = 100000;

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  const benchutil::ItemsDatabase f = benchutil::MakeItemsDatabase(kRows);
  DbConSession session(0, 0, plat::WideFromPath(f.conns), u"");
  DatabaseConnection connection(session);
  connection.settings.InitConnectionSettings(session.SettingOwner());
  connection.settings.LoadConnectionFile(u"Items");
  connection.SetConnectionDatabaseKind(connection.settings.DatabaseType);
  dblink::DataViewer viewer(session, connection.settings);
  viewer.resize(900, 500);
  viewer.show();

  auto fill = [&] {
    auto rows = dblink::OpenQueryRows(connection);
    if (!rows) throw std::runtime_error("the query cannot be opened");
    viewer.SetRows(rows.get());
    viewer.FillRows(true, false);
    viewer.OnReadRemaining();
    if (viewer.RowCount() != kRows) throw std::runtime_error("wrong number of rows");
    viewer.SetRows(nullptr);
  };
  auto tool = [&] {
    if (benchutil::SqliteToolLines(f) != kRows) throw std::runtime_error("wrong number of lines");
  };
  const auto m = benchutil::MeasureInterleaved(tool, fill, 1, 5);
  std::printf("ViewerFillBench: %d rows, 4 columns: data viewer %.1f ms, sqlite3 tool %.1f ms, ratio %.2f\n", kRows,
              m.bNanos / 1e6, m.aNanos / 1e6, m.ratio);
  std::filesystem::remove_all(f.dir);
  return 0;
}
