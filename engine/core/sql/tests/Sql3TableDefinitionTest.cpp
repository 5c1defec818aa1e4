#include <gtest/gtest.h>

#include "engine/core/sql/tests/SqlTestSupport.h"
#include "platform/text/Codepage.h"

namespace {
struct Column {
  int type, notNull, keyExclusion;
  const char16_t* name;
  const char16_t* def;
};
struct Case {
  const char* what;
  std::vector<Column> columns;
  const char16_t* statement;  // as the table definition writes it
  const char* tableInfo;      // PRAGMA table_info as the sqlite3 tool reports it
};

const Case kCases[] = {
    {"key column and a text default",
     {{3, 1, 0, u"A", u""}, {3, 1, 1, u"B", u"x"}},
     u"CREATE TABLE `T`\r\n(\r\n   `A`   TEXT NOT NULL,\r\n   `B`   TEXT NOT NULL DEFAULT 'x',\r\nPRIMARY "
     u"KEY(`A`)\r\n);",
     "0|A|TEXT|1||1\n1|B|TEXT|1|'x'|0\n"},
    {"no key column: no PRIMARY KEY clause",
     {{3, 0, 1, u"A", u""}, {3, 0, 7, u"B", u""}},
     u"CREATE TABLE `T`\r\n(\r\n   `A`   TEXT,\r\n   `B`   TEXT\r\n);",
     "0|A|TEXT|0||0\n1|B|TEXT|0||0\n"},
    {"all key columns in list order",
     {{3, 1, 0, u"B", u""}, {3, 1, 0, u"A", u""}},
     u"CREATE TABLE `T`\r\n(\r\n   `B`   TEXT NOT NULL,\r\n   `A`   TEXT NOT NULL,\r\nPRIMARY KEY(`B`,`A`)\r\n);",
     "0|B|TEXT|1||1\n1|A|TEXT|1||2\n"},
    {"integer default read as a number; empty gives 0; blob without default",
     {{1, 1, 1, u"I", u"  -12"}, {1, 2, 1, u"J", u""}, {2, 1, 1, u"P", u""}},
     u"CREATE TABLE `T`\r\n(\r\n   `I`   INTEGER NOT NULL DEFAULT -12,\r\n   `J`   INTEGER DEFAULT 0,\r\n"
     u"   `P`   BLOB NOT NULL\r\n);",
     "0|I|INTEGER|1|-12|0\n1|J|INTEGER|0|0|0\n2|P|BLOB|1||0\n"},
    {"names and a default with quotes stay inside their quoting",
     {{3, 1, 0, u"it`s", u""}, {3, 1, 1, u"B", u"O'Neil"}},
     u"CREATE TABLE `T`\r\n(\r\n   `it``s`   TEXT NOT NULL,\r\n   `B`   TEXT NOT NULL DEFAULT 'O''Neil',\r\n"
     u"PRIMARY KEY(`it``s`)\r\n);",
     "0|it`s|TEXT|1||1\n1|B|TEXT|1|'O''Neil'|0\n"},
    {"blob defaults: a hex literal as written, any other text as a text literal",
     {{2, 0, 1, u"P", u"X'00ff'"}, {2, 0, 1, u"Q", u"0); DROP TABLE T; --'"}, {2, 0, 1, u"R", u"x'0'"}},
     u"CREATE TABLE `T`\r\n(\r\n   `P`   BLOB DEFAULT X'00ff',\r\n"
     u"   `Q`   BLOB DEFAULT '0); DROP TABLE T; --''',\r\n   `R`   BLOB DEFAULT 'x''0'''\r\n);",
     "0|P|BLOB|0|X'00ff'|0\n1|Q|BLOB|0|'0); DROP TABLE T; --'''|0\n2|R|BLOB|0|'x''0'''|0\n"},
};
}  // namespace

TEST(Sql3TableDefinition, StatementsMatchAndSqliteAcceptsThem) {
  testsupport::TempFolder dir;
  int n = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    SQL3_TableDefinition def(u"T");
    for (const auto& col : c.columns) def.AddColumn(col.type, col.notNull, col.keyExclusion, col.name, col.def);
    std::u16string sql = def.CreateStatement();
    EXPECT_EQ(plat::Utf16ToUtf8(sql), plat::Utf16ToUtf8(c.statement));
    auto db = dir / ("t" + std::to_string(n++) + ".db");
    int status = -1;
    std::string out = sqltest::Sqlite3(db, plat::Utf16ToUtf8(sql) + " PRAGMA table_info(T);", &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out, c.tableInfo);
  }
}
