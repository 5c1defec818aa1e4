// The data-source core on PostgreSQL and MariaDB servers on loopback (and the same date on
// SQLite): statements built from a definition in the driver's quotes, caller values as
// parameters, dates as typed parameters, binary values; psql, mariadb and pyodbc read back.
#include <gtest/gtest.h>

#include <algorithm>

#include "modules/dsbridge/core/ConnectionRecord.h"
#include "modules/dsbridge/core/DbIfCore.h"
#include "modules/dsbridge/source/DBSource.h"
#include "modules/dsbridge/tests/SourceTestUtil.h"
#include "testsupport/TextConvert.h"
#include "testsupport/db/DbServers.h"
#include "testsupport/db/OdbcTestConfig.h"

namespace dsbridge {
namespace {

namespace tdb = testsupport::db;
using testsupport::text::U16;
using testsupport::text::U8;

std::string Connect(const char* driver, int port) {
  return std::string("Driver={") + driver + "};Server=127.0.0.1;Port=" + std::to_string(port) +
         ";Database=" + tdb::kDatabase + ";Uid=" + tdb::kUser + ";Pwd=" + tdb::kPassword + ";";
}

int OpenRaw(CDbIfCore& core, const std::string& connect) {
  DbIfConnection r;
  const std::u16string name = u"##" + U16(connect);
  std::copy(name.begin(), name.end(), r.name);
  char16_t error[512] = {};
  const int ok = core.OpenConnection(r, error, 512);
  EXPECT_EQ(ok, 1) << U8(error);
  return ok;
}

// Writes through the definition T(A, B, C); `count` runs SQL in the server's own client.
template <class CountFn>
void WriteAndCheck(CDbIfCore& core, const std::string& plain, const std::string& readBack, CountFn&& count) {
  ASSERT_EQ(core.SetSelectList(u"[T].[A],[T].[B],[T].[C]", true), 1);
  EXPECT_EQ(core.AppendRowValue(u"1|O'Brien", u"|"), 1);
  EXPECT_EQ(core.AppendRowValue(u"2|1 OR 1=1|", u"|"), 1);
  EXPECT_EQ(core.AppendRowValue(u"3|x\"y|2024-02-29", u"|"), 1);
  EXPECT_EQ(core.AppendRowValue(u"4|a\\'b", u"|"), 1);
  EXPECT_EQ(core.DeleteRowValue(u"1 OR 1=1", u"|"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM T"), "4");
  // One WHERE term: the second key value is taken but not used.
  EXPECT_EQ(core.ModifyRowValue(u"2|nomatch", u"2|changed", u"|", u"", u"[T].[A]"), 1);
  ASSERT_EQ(core.SetSelectList(u"[T].[A],[T].[B],[T].[C]", true), 1);
  const test::Rows expected = {{"1", "O'Brien", ""}, {"2", "changed", ""}, {"3", "x\"y", "2024-02-29"},
                               {"4", "a\\'b", ""}};
  test::Rows rows;
  std::u16string row;
  for (int more = core.GetFirstRowValue(row, u"\x1f", u""); more; more = core.GetNextRowValue(row, u"\x1f", u"")) {
    std::vector<std::string> values;
    std::string text = U8(row);
    std::size_t from = 0;
    for (std::size_t at; (at = text.find('\x1f', from)) != std::string::npos; from = at + 1)
      values.push_back(text.substr(from, at - from));
    values.push_back(text.substr(from));
    rows.push_back(values);
  }
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(test::PyodbcRows(plain, readBack), expected);
}

TEST(CoreServer, PostgreSql) {
  tdb::UseTestOdbcConfig();
  tdb::PostgresServer server;
  server.Start();
  server.Exec("CREATE TABLE \"T\"(\"A\" INTEGER, \"B\" VARCHAR(20), \"C\" DATE);"
              "CREATE TABLE pics(id INTEGER PRIMARY KEY, img BYTEA); INSERT INTO pics VALUES(7, NULL);");
  const std::string plain = Connect(tdb::kPostgresDriver, server.port());
  test::TracedCore trace;
  ASSERT_EQ(OpenRaw(trace.core, plain), 1);
  WriteAndCheck(trace.core, plain, "SELECT \"A\", \"B\", \"C\" FROM \"T\" ORDER BY \"A\"", [&](const std::string&) {
    std::string out = server.Exec("SELECT COUNT(*) FROM \"T\"");
    return out.substr(0, out.find('\n'));
  });
  EXPECT_NE(trace.Text().find("SELECT \"T\".\"A\",\"T\".\"B\",\"T\".\"C\" FROM \"T\""), std::string::npos);
  EXPECT_EQ(server.Exec("SELECT \"C\" FROM \"T\" WHERE \"A\" = 3"), "2024-02-29\n");
  EXPECT_EQ(trace.Text().find(tdb::kPassword), std::string::npos);

  // The record count with a stored filter, quoted.
  trace.core.Main().definition.storedFilter = u"[T].[A] > 2";
  EXPECT_EQ(trace.core.GetNoRecords(), 2);
  EXPECT_NE(trace.Text().find("SELECT COUNT(*) FROM \"T\" WHERE \"T\".\"A\" > 2;"), std::string::npos);

  ASSERT_EQ(trace.core.SetSelectList(u"[pics].[id]", true), 1);
  std::string bytes(5000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 13 + 1);
  EXPECT_EQ(trace.core.PutBinaryValue(u"7", u"[pics].[img]", u"|", bytes.data(), bytes.size()), 1);
  std::string back(6000, 'x');
  EXPECT_EQ(trace.core.GetBinaryValue(u"7", u"[pics].[img]", u"|", back.data(), back.size()), 5000);
  back.resize(5000);
  EXPECT_EQ(back, bytes);
  const test::Rows py = test::PyodbcRows(plain, "SELECT img FROM pics WHERE id = 7");
  ASSERT_EQ(py.size(), 1u);
  EXPECT_EQ(py[0][0].size(), 10000u);
  EXPECT_EQ(trace.core.GetBinaryValue(u"8", u"[pics].[img]", u"|", back.data(), back.size()), -1);
}

TEST(CoreServer, MariaDb) {
  tdb::UseTestOdbcConfig();
  tdb::MariaDbServer server;
  server.Start();
  server.Exec("CREATE TABLE T(A INTEGER, B VARCHAR(20), C DATE);");
  const std::string plain = Connect(tdb::kMariaDbDriver, server.port());
  test::TracedCore trace;
  ASSERT_EQ(OpenRaw(trace.core, plain), 1);
  WriteAndCheck(trace.core, plain, "SELECT A, B, C FROM T ORDER BY A", [&](const std::string&) {
    std::string out = server.Exec("SELECT COUNT(*) FROM T");
    return out.substr(0, out.find('\n'));
  });
  EXPECT_NE(trace.Text().find("SELECT `T`.`A`,`T`.`B`,`T`.`C` FROM `T`"), std::string::npos);
  EXPECT_EQ(server.Exec("SELECT C FROM T WHERE A = 3"), "2024-02-29\n");
  // The backslash reached the table as a character, not as an escape.
  EXPECT_EQ(server.Exec("SELECT B FROM T WHERE A = 4"), "a\\\\'b\n");
}

}  // namespace
}  // namespace dsbridge
