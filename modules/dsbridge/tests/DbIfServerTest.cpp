// The designer's record browser on a PostgreSQL server on loopback: the C host runs its
// sequence of calls on DsBridge.so, and pyodbc reads the same 1,000 rows independently.
#include <gtest/gtest.h>

#include <algorithm>

#include "modules/dsbridge/alias/AliasFile.h"
#include "modules/dsbridge/tests/SourceTestUtil.h"
#include "testsupport/TestPaths.h"
#include "testsupport/TextConvert.h"
#include "testsupport/db/DbServers.h"
#include "testsupport/db/OdbcTestConfig.h"

namespace dsbridge {
namespace {

namespace tdb = testsupport::db;
using testsupport::text::U16;

TEST(DbIfServer, TheDesignersSequenceReadsEveryRowAsPyodbcDoes) {
  tdb::UseTestOdbcConfig();
  tdb::PostgresServer server;
  server.Start();
  server.Exec(
      "CREATE TABLE parts(id INTEGER PRIMARY KEY, name VARCHAR(40), d DATE, note TEXT);"
      "INSERT INTO parts SELECT i, 'Teil ' || i || ' \u00fc\u20ac', DATE '2024-01-01' + i,"
      " CASE WHEN i % 7 = 0 THEN NULL WHEN i % 11 = 0 THEN '' ELSE 'n' || i END"
      " FROM generate_series(1, 1000) AS i;");
  const std::string connect = std::string("Driver={") + tdb::kPostgresDriver +
                              "};Server=127.0.0.1;Port=" + std::to_string(server.port()) + ";Database=" +
                              tdb::kDatabase + ";Uid=" + tdb::kUser + ";Pwd=" + tdb::kPassword + ";";
  testsupport::TempFolder folder;
  AliasDefinition a;
  a.name = u"Parts";
  a.sourceName = u"shop";
  a.connectString = U16(connect);
  a.tables = u"[parts]";
  a.columns = u"[parts].[id],[parts].[name],[parts].[d],[parts].[note]";
  a.filter = u"[parts].[id] > 0";
  ASSERT_EQ(CAliasFile(U16(folder.path().string())).Write(a), 1);

  int status = 0;
  const std::string out = testsupport::RunCommand(
      testsupport::ShellQuote(testsupport::ProgramDir() + "/DsBridgeHost") + " " +
          testsupport::ShellQuote(testsupport::BinDir() + "/DsBridge.so") + " designer " +
          testsupport::ShellQuote(folder.path().string()) + " Parts 'FROM [parts]' 'ORDER BY [parts].[id]'",
      &status);
  ASSERT_EQ(status, 0) << out;

  std::vector<std::string> expected = {"SELECT [parts].[id],[parts].[name],[parts].[d],[parts].[note]",
                                       "FILTER [parts].[id] > 0", "FIELDS id,name,d,note"};
  const test::Rows rows = test::PyodbcRows(connect, "SELECT id, name, d, note FROM parts WHERE id > 0 ORDER BY id");
  ASSERT_EQ(rows.size(), 1000u);
  for (const auto& row : rows) {
    std::string line = "ROW ";
    for (std::size_t i = 0; i < row.size(); ++i) line += (i ? "|" : "") + row[i];
    expected.push_back(line);
  }
  for (const char* tail : {"ROWS 1000", "COUNT 1000 TYPE 4 UNICODE 0", "END 0"}) expected.emplace_back(tail);
  std::vector<std::string> lines;
  for (std::size_t at = 0, nl; (nl = out.find('\n', at)) != std::string::npos; at = nl + 1)
    lines.push_back(out.substr(at, nl - at));
  ASSERT_EQ(lines.size(), expected.size()) << out.substr(0, 2000);
  // The first line that differs, not all of them.
  const auto differ = std::mismatch(lines.begin(), lines.end(), expected.begin());
  EXPECT_TRUE(differ.first == lines.end()) << "host: " << *differ.first << "\npyodbc: " << *differ.second;
}

}  // namespace
}  // namespace dsbridge
