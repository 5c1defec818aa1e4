#include <gtest/gtest.h>

#include "modules/dblink/odbc/SelectBuilder.h"
#include "engine/core/dbtext/SqlRewrite.h"
#include "platform/text/Codepage.h"
#include "testsupport/TextConvert.h"

namespace dblink {

using namespace ovn::dbtext;
namespace {

using namespace testsupport::text;

// Only these run again after a broken link; a write may have reached the database already.
TEST(SqlText, OnlyStatementsThatReadCountAsReads) {
  struct Case {
    const char16_t* sql;
    bool read;
  };
  const Case cases[] = {
      {u"SELECT [a] FROM [t]", true},      {u"  select * from t", true},
      {u"(SELECT 1) UNION (SELECT 2)", true}, {u"\t\nSelect 1", true},
      {u"SELECT", true},                   {u"INSERT INTO t VALUES(1)", false},
      {u"UPDATE t SET a = 1", false},      {u"DELETE FROM t", false},
      {u"SELECTED_ROWS()", false},         {u"SELECT1", false},
      {u"", false},                        {u"WITH x AS (DELETE FROM t RETURNING *) SELECT * FROM x", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.sql));
    EXPECT_EQ(IsReadStatement(c.sql), c.read);
  }
}

TEST(SqlText, BracketsBecomeDriverQuotesOutsideLiterals) {
  struct Case {
    const char16_t* sql;
    const char16_t* quote;
    const char16_t* expected;
  };
  const Case cases[] = {
      {u"SELECT  [Id] FROM [Orders] ;", u"\"", u"SELECT  \"Id\" FROM \"Orders\" ;"},
      {u"SELECT  [Id] FROM [Orders] ;", u"`", u"SELECT  `Id` FROM `Orders` ;"},
      {u"SELECT [a] FROM [t] WHERE [b] = '[x]'", u"\"", u"SELECT \"a\" FROM \"t\" WHERE \"b\" = '[x]'"},
      {u"SELECT [a] FROM [t] WHERE [b] = 'it''s [x]'", u"`", u"SELECT `a` FROM `t` WHERE `b` = 'it''s [x]'"},
      {u"SELECT [a\"b] FROM [t]", u"\"", u"SELECT \"a\"\"b\" FROM \"t\""},
      {u"SELECT [a]]b] FROM [t]", u"\"", u"SELECT \"a]b\" FROM \"t\""},
      {u"SELECT \"[x]\" FROM [t]", u"\"", u"SELECT \"[x]\" FROM \"t\""},
      {u"SELECT '[[' || [[x]] FROM [t]", u"\"", u"SELECT '[[' || [x] FROM \"t\""},
      {u"SELECT [Id] FROM [Orders]", u"", u"SELECT Id FROM Orders"},
      {u"SELECT 'unterminated [x]", u"\"", u"SELECT 'unterminated [x]"},
      {u"", u"\"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(U8(c.sql));
    EXPECT_EQ(U8(ovn::dbtext::QuoteBracketedNames(c.sql, c.quote)), U8(c.expected));
  }
}

TEST(SqlText, TextDriverTablePrefixesAreRemoved) {
  EXPECT_EQ(U8(ovn::dbtext::RemoveTablePrefixes(u"SELECT [t].[a], [t].[b] FROM [t].[x] WHERE [t].[a] = 1")),
            "SELECT [a], [b] FROM [x] WHERE [t].[a] = 1");
  EXPECT_EQ(U8(ovn::dbtext::RemoveTablePrefixes(u"SELECT")), "SELECT");
}

TEST(SqlText, SelectStatementsPerRowLimitPlace) {
  const std::vector<std::u16string> cols = {u"[Id]", u"[Name]"};
  struct Case {
    const char16_t* limit;
    bool before;
    const char* expected;
  };
  const Case cases[] = {
      {u"", true, "SELECT  [Id], [Name] FROM [Orders] ;"},
      {u"TOP (2)", true, "SELECT TOP (2) [Id], [Name] FROM [Orders] ;"},
      {u"", false, "SELECT  [Id], [Name] FROM [Orders] ;"},
      {u"LIMIT  2 ", false, "SELECT  [Id], [Name] FROM [Orders] LIMIT  2 ;"},
      {u"FETCH NEXT  2 ROWS ONLY", false, "SELECT  [Id], [Name] FROM [Orders] FETCH NEXT  2 ROWS ONLY;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(U8(BuildSelectText(u"", u"[Orders]", cols, c.limit, c.before)), c.expected);
  }
  EXPECT_EQ(U8(BuildSelectText(u"select * from t where a = 1", u"", {}, u"", true)), "SELECT  * from t where a = 1 ;");
  EXPECT_EQ(U8(BuildSelectText(u"x", u"", {}, u"", true)), "SELECT  x ;");
  EXPECT_EQ(U8(BuildSelectText(u"", u"[t]", {}, u"", true)), "SELECT   FROM [t] ;");
}

}  // namespace
}  // namespace dblink
