// Per-column settings of a definition found by column name, and the source operations that
// read them: decimals, formats, column types by reference and the effective filter.
#include <gtest/gtest.h>

#include <algorithm>

#include "modules/dsbridge/source/ColumnSettings.h"
#include "modules/dsbridge/source/DBSource.h"
#include "modules/dsbridge/tests/SourceTestUtil.h"
#include "testsupport/TextConvert.h"
#include "testsupport/db/OdbcTestConfig.h"

namespace dsbridge {
namespace {

using testsupport::text::U16;
using testsupport::text::U8;

TEST(DsColumnSettings, FoundByColumnName) {
  const std::u16string select = u"[T].[A], [T].[B], [U].[C], [U].[a]";
  struct Case {
    const char16_t* column;
    const char16_t* decimals;
    int expectedDecimals;
    const char16_t* formats;
    const char* expectedFormat;
  };
  const Case cases[] = {
      {u"A", u"2, -1, 3", 2, u"N%5.2f, T, \"x,y\"", "N%5.2f"},
      {u"B", u"2, -1, 3", -1, u"N%5.2f, T, \"x,y\"", "T"},
      {u"C", u"2, -1, 3", 3, u"N%5.2f, T, \"x,y\"", "x,y"},
      {u"a", u"2, -1, 3", -1, u"N%5.2f, T, \"x,y\"", ""},   // the lists end first
      {u"D", u"2, -1, 3", -1, u"N", ""},                    // no entry has the column
      {u"B", u"1, x", -1, u"", ""},                         // an item without digits
      {u"A", u" 7", 7, u"\"T\\\"q\"", "T\"q"},              // blanks, escapes in quotes
      {u"C", u"0,0,300", 44, u"", ""},                      // kept in 8 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.column));
    EXPECT_EQ(ColumnDecimals(select, c.decimals, c.column), c.expectedDecimals);
    EXPECT_EQ(U8(ColumnFormatText(select, c.formats, c.column)), c.expectedFormat);
  }
  EXPECT_EQ(U8(SelectListTable(select, 2)), "U");
  EXPECT_EQ(U8(SelectListTable(u"[ T ].[A]", 0)), "T");
  EXPECT_EQ(U8(SelectListTable(select, 4)), "");
}

TEST(DsColumnSettings, SourceColumnsCarryTheirSettings) {
  testsupport::db::UseTestOdbcConfig();
  testsupport::TempFolder db;
  int status = 0;
  testsupport::RunCommand("sqlite3 " + testsupport::ShellQuote((db / "s.db").string()) +
                              " 'CREATE TABLE T(A INTEGER, B VARCHAR(5)); INSERT INTO T VALUES(1, \"x\");'",
                          &status);
  ASSERT_EQ(status, 0);
  test::TracedCore trace;
  CDBSource source(&trace.core);
  source.connectString = test::SqliteConnect(db / "s.db");
  source.definition.selectList = u"[T].[A],[T].[B]";
  source.definition.loadedSelectList = u"[T].[A],[T].[B]";
  source.definition.decimalsList = u"2,-1";
  source.definition.columnFormats = u"N%3.0f,T";
  ASSERT_EQ(source.Query(u"SELECT [T].[A], [T].[B] FROM [T]"), 1);
  EXPECT_EQ(source.GetColumnDecimals(0), 2);
  EXPECT_EQ(source.GetColumnDecimals(1), -1);
  EXPECT_EQ(U8(source.GetColumnFormat(0)), "N%3.0f");
  EXPECT_EQ(source.FindColumnType(u"[T].[A]"), SQL_INTEGER);
  EXPECT_EQ(source.FindColumnType(u" T . B "), SQL_WCHAR);
  EXPECT_EQ(source.FindColumnType(u"[U].[A]"), 0);
  EXPECT_EQ(source.FindColumnType(u""), 0);
  EXPECT_NE(trace.Text().find("Fields  :  [T].[A],[T].[B]"), std::string::npos);
  EXPECT_NE(trace.Text().find("SQLDescribeCol: Name=A, type=4, precision="), std::string::npos);
}

TEST(DsColumnSettings, EffectiveFilter) {
  CDBSource source(nullptr);
  source.definition.storedFilter = u"[T].[A] > 1   ";
  EXPECT_EQ(U8(source.GetEffectiveFilter()), "[T].[A] > 1");
  source.definition.sessionFilter = u"[T].[B] = 'x'";
  EXPECT_EQ(U8(source.GetEffectiveFilter()), "[T].[A] > 1 AND ([T].[B] = 'x')");
  source.definition.storedFilter = u"  ";
  EXPECT_EQ(U8(source.GetEffectiveFilter()), "[T].[B] = 'x'");
}

TEST(DsColumnSettings, DataSourceNames) {
  testsupport::db::UseTestOdbcConfig();
  testsupport::TempFolder db;
  testsupport::db::AddDataSource("DsBridgeNames", {{"Driver", testsupport::db::kSqliteDriver},
                                                   {"Database", (db / "n.db").string()}});
  CDBSource source(nullptr);
  std::vector<std::string> names;
  std::u16string name;
  for (int more = source.EnumDataSourcesFirst(name); more; more = source.EnumDataSourcesNext(name))
    names.push_back(U8(name));
  EXPECT_NE(std::find(names.begin(), names.end(), "DsBridgeNames"), names.end());
  EXPECT_EQ(U8(name), "");
  EXPECT_EQ(source.EnumDataSourcesNext(name), 0);
  // A source name alone opens that data source.
  source.sourceName = u"DsBridgeNames";
  EXPECT_EQ(source.Connect(), 1);
}

}  // namespace
}  // namespace dsbridge
