// The table viewer's model filled with the 100,000 records of a data-source alias (through
// the label's database functions, as the viewer reads them: the alias opened, its rows
// fetched, the model filled, the alias closed) against the sqlite3 tool reading the same
// rows, measured in alternating rounds in the same run. Prints both times and the ratio of
// the viewer's fill to the tool's read.
#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/common/Interleaved.h"
#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/database/InternalDB.h"
#include "designer/datadialogs/database/TableViewer.h"
#include "designer/shell/DesignerStartup.h"
#include "engine/label/model/Label.h"
#include "platform/text/Codepage.h"
#include "testsupport/TempFolder.h"

namespace {

constexpr int kRows = 100000;
std::u16string aliasFolder;

int Run(const std::string& command) { return std::system(command.c_str()); }

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const testsupport::TempFolder dir;  // removed on every way out
  const std::filesystem::path db = dir / "big.db";
  // the SQLite ODBC driver under the name Debian's package registers it with
  const std::string sql = "CREATE TABLE Big(Id INTEGER, Name TEXT); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                          "SELECT i + 1 FROM n WHERE i < " + std::to_string(kRows) +
                          ") INSERT INTO Big SELECT i, 'row' || i FROM n;";
  if (Run("sqlite3 " + Quote(db.string()) + " " + Quote(sql)) != 0) return 1;
  std::ofstream(dir / "dsbridge.ini", std::ios::binary)
      << "[Big]\r\nDatabase=big\r\nConnectionString=ODBC;Driver={SQLite3};Database=" << db.string()
      << ";\r\nTables=Big\r\nColumns=Big.[Id],Big.[Name]\r\nFilter=\r\n";
  aliasFolder = plat::Utf8ToUtf16(dir.path().string());
  CLabel::SetRecordSetMaker([](CLabel* l, tagLABEL_DATA* d) -> std::unique_ptr<CRecordSet> {
    return std::make_unique<designer::CInternalDB>(l, d, aliasFolder);
  });
  CLabel label(nullptr, nullptr, nullptr, nullptr);
  CLabel::SetRecordSetMaker(nullptr);
  designer::DesignerStartup state;
  designer::DialogHost host(state);

  // the rows are fetched when the alias opens: each round opens and closes it
  int filled = 0;
  auto viewer = [&] {
    filled = 0;
    if (!label.Db_OpenConnection(u"Big") || label.Db_GetNoRecords() != kRows) return;
    {
      designer::CDlgViewDbData v(host, label);
      v.Prepare();
      v.show();
      while (v.Busy()) QApplication::processEvents();
      filled = v.RowsRead();
    }
    label.Db_CloseConnection();
  };
  const std::string read = "sqlite3 " + Quote(db.string()) + " 'SELECT Id, Name FROM Big' > /dev/null";
  auto tool = [&] { Run(read); };
  const benchutil::Interleaved r = benchutil::MeasureInterleaved(tool, viewer, 1, 5);
  if (filled != kRows) {
    std::fprintf(stderr, "the alias did not give its %d records\n", kRows);
    return 1;
  }
  std::printf("viewer fill of %d rows: %.1f ms; sqlite3 tool reading them: %.1f ms; ratio %.2f\n", filled,
              r.bNanos / 1e6, r.aNanos / 1e6, r.ratio);
  return 0;
}
