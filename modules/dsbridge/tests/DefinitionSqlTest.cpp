// Statements built from a definition, the list helpers, decimals cut from values and the
// connection strings of connection records: texts alone, no driver.
#include <gtest/gtest.h>

#include <algorithm>

#include "modules/dsbridge/core/ConnectionRecord.h"
#include "modules/dsbridge/core/DbIfCore.h"
#include "modules/dsbridge/core/SqlText.h"
#include "testsupport/TextConvert.h"

namespace dsbridge {
namespace {

using testsupport::text::U16;
using testsupport::text::U8;

std::vector<std::string> Values(const BuiltWrite& w) {
  std::vector<std::string> out;
  for (const auto& t : w.terms) out.push_back(std::to_string(t.position) + ":" + U8(t.value));
  return out;
}

TEST(DefinitionSql, WritesTakeOneValuePerEntryOfTheFirstTable) {
  const std::u16string list = u"[T].[A],[T].[B],[T].[C]";
  BuiltWrite w = BuildInsert(list, u"a|b", u"|");
  EXPECT_EQ(U8(w.text), "INSERT INTO [T] ([A], [B]) VALUES (?, ?);");
  EXPECT_EQ(Values(w), (std::vector<std::string>{"0:a", "1:b"}));
  w = BuildInsert(list, u"a|b|", u"|");
  EXPECT_EQ(U8(w.text), "INSERT INTO [T] ([A], [B], [C]) VALUES (?, ?, ?);");
  EXPECT_EQ(Values(w), (std::vector<std::string>{"0:a", "1:b", "2:"}));
  // An empty list holds one empty value; a separator of several characters.
  EXPECT_EQ(Values(BuildInsert(list, u"", u"|")), (std::vector<std::string>{"0:"}));
  EXPECT_EQ(Values(BuildDelete(list, u"1<>2<>3", u"<>")), (std::vector<std::string>{"0:1", "1:2", "2:3"}));
  EXPECT_EQ(U8(BuildDelete(list, u"1<>2<>3", u"<>").text), "DELETE FROM [T] WHERE [A] = ? AND [B] = ? AND [C] = ?;");

  // The first entry of another table ends the statement.
  w = BuildInsert(u" [T1].[A] , [T2].[B]", u"x|y", u"|");
  EXPECT_EQ(U8(w.text), "INSERT INTO [T1] ([A]) VALUES (?);");
  std::u16string tables;
  EXPECT_EQ(DeriveTables(u"[T1].[A],[T2].[B],[T1].[C]", tables), 2);
  EXPECT_EQ(U8(tables), "[T1], [T2]");
  EXPECT_EQ(DeriveTables(u"A, B", tables), 0);

  // Caller values never reach the text.
  w = BuildDelete(list, u"1 OR 1=1|O'Brien|x\"y", u"|");
  EXPECT_EQ(U8(w.text), "DELETE FROM [T] WHERE [A] = ? AND [B] = ? AND [C] = ?;");
}

TEST(DefinitionSql, UpdateWithKeyColumnsHasOneWhereTermPerNamedColumn) {
  const BuiltWrite w = BuildUpdate(u"[T].[A],[T].[B]", u"1|k2", u"n1|n2", u"|", u"[t].[a]");
  EXPECT_EQ(U8(w.text), "UPDATE [T] SET [A] = ?, [B] = ? WHERE [A] = ?;");
  EXPECT_EQ(Values(w), (std::vector<std::string>{"0:n1", "1:n2", "0:1"}));
  EXPECT_EQ(U8(BuildUpdate(u"[T].[A],[T].[B]", u"1|2", u"x|y", u"|", u"").text),
            "UPDATE [T] SET [A] = ?, [B] = ? WHERE [A] = ? AND [B] = ?;");
}

TEST(DefinitionSql, BinaryStatementsAndSelects) {
  BuiltWrite w;
  ASSERT_TRUE(BuildBinaryRead(u"[pics].[id],[other].[x]", u"[pics].[img]", u"7|8", u"|", w));
  EXPECT_EQ(U8(w.text), "SELECT [img] FROM [pics] WHERE [id] = ?;");
  EXPECT_EQ(Values(w), (std::vector<std::string>{"0:7"}));
  ASSERT_TRUE(BuildBinaryWrite(u"[pics].[id]", u"[pics].[img]", u"7", u"|", w));
  EXPECT_EQ(U8(w.text), "UPDATE [pics] SET [img] = ? WHERE [id] = ?;");
  EXPECT_FALSE(BuildBinaryWrite(u"[pics].[id]", u"img", u"7", u"|", w));
  EXPECT_EQ(U8(BuildCount(u"[T]", u"[T].[A] > 1")), "SELECT COUNT(*) FROM [T] WHERE [T].[A] > 1;");
  EXPECT_EQ(U8(BuildCount(u"[T]", u"")), "SELECT COUNT(*) FROM [T];");
  EXPECT_EQ(U8(BuildSelect(u"[T].[A]", u"[T]", u"")), "SELECT [T].[A] FROM [T]");
}

TEST(DefinitionSql, ListFields) {
  EXPECT_EQ(U8(GetListField(u"a , b ,c", 1, u',')), "b");
  EXPECT_EQ(U8(GetListField(u"a,b", 5, u',')), "");
  EXPECT_EQ(U8(GetListField(u" a ,b", -3, u',')), "a");
  EXPECT_EQ(U8(SetListField(u"a,b", 3, u',', u"x")), "a,b,,x");
  EXPECT_EQ(U8(SetListField(u"a,b,c", 1, u',', u"x")), "a,x,c");
  std::u16string item;
  EXPECT_TRUE(GetListItem(u"a,b,c", 2, item));
  EXPECT_EQ(U8(item), "b");
  EXPECT_FALSE(GetListItem(u"a,,c", 2, item));
  EXPECT_FALSE(GetListItem(u"a", 2, item));
}

TEST(DefinitionSql, CutDecimals) {
  struct Case {
    const char* value;
    int decimals;
    const char* expected;
  };
  const Case cases[] = {{"12.5", 2, "12.50"}, {"12.345", 2, "12.34"}, {"12.5", 0, "12"},  {"-12.5", 2, "-12.5"},
                        {"1e3", 2, "1e3"},    {"12", 2, "12"},         {"3,75", 1, "3,7"}, {"1.2.3", 1, "1.2.3"},
                        {"12.5 ", 1, "12.5 "}};
  for (const Case& c : cases) {
    std::u16string out;
    CDbIfCore::CutDecimals(U16(c.value), c.decimals, out);
    EXPECT_EQ(U8(out), c.expected) << c.value << " " << c.decimals;
  }
}

DbIfConnection Record(int kind, const char16_t* name, bool credentials, const char16_t* user = u"",
                      const char16_t* password = u"", const char16_t* database = u"") {
  DbIfConnection r;
  r.kind = kind;
  std::u16string_view n(name), u(user), p(password), d(database);
  std::copy(n.begin(), n.end(), r.name);
  std::copy(u.begin(), u.end(), r.user);
  std::copy(p.begin(), p.end(), r.password);
  std::copy(d.begin(), d.end(), r.database);
  r.useCredentials = credentials ? 1 : 0;
  return r;
}

TEST(ConnectionRecord, ConnectionStrings) {
  struct Case {
    DbIfConnection record;
    int result;
    const char* expected;
    int readOnly;
  };
  const Case cases[] = {
      {Record(0, u"S1", false, u"u", u"p", u"D1"), 1, "DRIVER=FreeTDS;Server=S1;Database=D1;", 0},
      {Record(0, u"S1", true, u"sa", u"pw", u"D1"), 1, "DRIVER=FreeTDS;Server=S1;Database=D1;Uid=sa;Pwd=pw;", 0},
      // A password with ';' and '}' stays one value and adds no attribute.
      {Record(0, u"S1", true, u"sa", u"a;b}c", u"D1"), 1,
       "DRIVER=FreeTDS;Server=S1;Database=D1;Uid=sa;Pwd={a;b}}c};", 0},
      {Record(1, u"/data/x.mdb", true, u"sa", u"pw"), 1, "Driver={MDBTools};Dbq=/data/x.mdb", 0},
      {Record(2, u"/data/a;b.accdb", false), 1, "Driver={MDBTools};Dbq={/data/a;b.accdb}", 0},
      {Record(7, u"##Driver={X};Database=y;", false), 1, "Driver={X};Database=y;", 0},
      {Record(0, u"#$DSN=z", false), 1, "DSN=z", 1},
      {Record(3, u"S1", false), 0, "", 0},
      {Record(3, u"#xS1", false), 0, "", 0},
  };
  CDbIfCore core;
  for (const Case& c : cases) {
    std::u16string out;
    int readOnly = -1;
    EXPECT_EQ(core.BuildConnectionString(c.record, out, readOnly), c.result) << c.expected;
    if (c.result) {
      EXPECT_EQ(U8(out), c.expected);
    }
    EXPECT_EQ(readOnly, c.readOnly) << c.expected;
  }
}

}  // namespace
}  // namespace dsbridge
