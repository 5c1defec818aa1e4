// The label's record set through the real database connection module, unixODBC and the
// SQLite ODBC driver, checked against the sqlite3 tool; and the splitting rules of a row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/util/WideText.h"
#include "engine/label/model/Label.h"
#include "engine/label/content/LabelDbValues.h"
#include "engine/label/content/NewDb.h"
#include "testsupport/TempFolder.h"
#include "testsupport/db/ClientRows.h"
#include "testsupport/db/ConnectionFile.h"
#include "testsupport/db/OdbcTestConfig.h"
#include "testsupport/TextConvert.h"

namespace {

using namespace testsupport::text;

struct RecordSet : ::testing::Test {
  void SetUp() override {
    testsupport::db::UseTestOdbcConfig();
    conns = folder.path() / "DbSetup";
    std::filesystem::create_directories(conns);
    db = folder.path() / "stock.db";
    int status = 0;
    const std::string sql =
        "CREATE TABLE stock(id INTEGER, [Item Name] TEXT, qty TEXT, note TEXT);"
        "INSERT INTO stock VALUES(1,'  Apple','5','a|b');"
        "INSERT INTO stock VALUES(2,' Pear','x','say \"hi\"');"
        "INSERT INTO stock VALUES(3,'Plum  ','2','plain');";
    const std::string out = testsupport::RunCommand(
        "sqlite3 -batch " + testsupport::ShellQuote(db.string()) + " " + testsupport::ShellQuote(sql) + " 2>&1",
        &status);
    ASSERT_EQ(status, 0) << out;
    std::string error;
    ASSERT_TRUE(testsupport::db::WriteConnectionFile(
        conns, "Stock", {{"DatabaseType", "16"}, {"Filename", db.string()}, {"Tables", "stock"}},
        {{"id", "", "", ""}, {"Item Name", "", "", ""}, {"qty", "", "", "NoLabels"}, {"note", "", "", ""}}, &error))
        << error;
    label = std::make_unique<CLabel>(nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(label->NewDb().Init(W(conns.string()).c_str(), W(folder.path().string()).c_str()), 1);
  }
  std::vector<std::string> Current() {
    std::vector<std::u16string> list;
    label->Db_GetTextRecord(list);
    std::vector<std::string> out;
    for (const auto& v : list) out.push_back(N(v));
    return out;
  }

  testsupport::TempFolder folder;
  std::filesystem::path conns, db;
  std::unique_ptr<CLabel> label;
};

}  // namespace

TEST_F(RecordSet, ColumnsRowsAndWalksMatchTheTable) {
  CNewDb& r = label->NewDb();
  ASSERT_NE(label->Db_OpenConnection(u"Stock"), 0);
  ASSERT_EQ(r.GetNoFields(), 4);
  std::vector<std::string> names;
  char16_t name[CNewDb::kColumnNameChars] = {};
  for (int i = 0; label->Db_EnumDbFields(&i, name);) names.push_back(N(name));
  ASSERT_EQ(names.size(), 4u);
  // the bracketed column is found by its bare name and by a qualified one
  EXPECT_GE(r.FindField(u"[stock].[ITEM NAME]"), 0);
  EXPECT_EQ(r.GetNoRecords(), std::stoi(testsupport::db::SqliteRows(db, "SELECT COUNT(*) FROM stock")[0][0]));

  // values lose leading and trailing blanks; "|" and quotes stay inside their column
  const auto rows = testsupport::db::SqliteRows(db, "SELECT id, trim([Item Name]), qty, note FROM stock ORDER BY id");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(Current(), rows[0]);
  EXPECT_EQ(label->Db_ReadNextRecord(), 1);
  EXPECT_EQ(Current(), rows[1]);
  EXPECT_EQ(label->Db_ReadLastRecord(), 1);
  EXPECT_EQ(Current(), rows[2]);
  EXPECT_EQ(label->Db_ReadNextRecord(), 0);
  EXPECT_EQ(label->Db_ReadPreviousRecord(), 1);
  EXPECT_EQ(Current(), rows[1]);
  EXPECT_EQ(label->Db_ReadFirstRecord(), 1);
  EXPECT_EQ(Current(), rows[0]);
  // there is no record before the first
  EXPECT_EQ(label->Db_ReadPreviousRecord(), 0);
  EXPECT_EQ(r.GetCurRecord(), 0);
  EXPECT_EQ(label->Db_ReadGivenRecord(2), 1);
  EXPECT_EQ(Current(), rows[2]);
  EXPECT_EQ(label->Db_ReadGivenRecord(3), 0);
  EXPECT_EQ(label->Db_ReadGivenRecord(-1), 0);

  char16_t value[CNewDb::kValueChars + 1] = {};
  label->Db_ReadGivenRecord(0);
  EXPECT_EQ(label->Db_GetTextData(u"note", value), 1);
  EXPECT_EQ(std::u16string(value), u"a|b");
  EXPECT_EQ(label->Db_GetTextData(u"nothing", value), 0);
  EXPECT_EQ(r.GetNoLabelColumn(), 2);
  EXPECT_NE(r.GetColumnType(u"id"), 0);
  EXPECT_EQ(r.GetColumnType(u""), 0);
}

// The columns' types come with the record set: a BLOB column counts as binary, and reads as
// an empty value, whether the table has rows or none.
TEST_F(RecordSet, ABlobColumnIsBinaryWithRowsAndWithout) {
  CNewDb& r = label->NewDb();
  for (int rows : {2, 0}) {
    SCOPED_TRACE(rows);
    const std::string name = "Pics" + std::to_string(rows);
    const auto file = folder.path() / (name + ".db");
    std::string sql = "CREATE TABLE pics(id INTEGER, name TEXT, pic BLOB);";
    for (int i = 1; i <= rows; ++i) sql += "INSERT INTO pics VALUES(" + std::to_string(i) + ",'P" + std::to_string(i) + "',X'0102');";
    int status = 0;
    const std::string out = testsupport::RunCommand(
        "sqlite3 -batch " + testsupport::ShellQuote(file.string()) + " " + testsupport::ShellQuote(sql) + " 2>&1",
        &status);
    ASSERT_EQ(status, 0) << out;
    std::string error;
    ASSERT_TRUE(testsupport::db::WriteConnectionFile(
        conns, name, {{"DatabaseType", "16"}, {"Filename", file.string()}, {"Tables", "pics"}},
        {{"id", "", "", ""}, {"name", "", "", ""}, {"pic", "", "", ""}}, &error))
        << error;
    ASSERT_NE(label->Db_OpenConnection(W(name).c_str()), 0);
    EXPECT_EQ(r.GetNoRecords(), rows);
    EXPECT_EQ(r.CheckIfBinaryData(u"pic"), 1);
    EXPECT_EQ(r.CheckIfBinaryData(u"name"), 0);
    if (rows) {
      EXPECT_EQ(Current(), (std::vector<std::string>{"1", "P1", ""}));
      EXPECT_EQ(label->Db_ReadNextRecord(), 1);
      EXPECT_EQ(Current(), (std::vector<std::string>{"2", "P2", ""}));
    }
    label->Db_CloseConnection();
  }
}

// Database 2 of the fields is the label's own record set, also without an interface to
// database servers: opened under the label's connection name by the first value asked for,
// then read record by record; its column names are walked with "__1Name" and "__2Name".
TEST_F(RecordSet, DatabaseTwoAnswersFromTheLabelsRecordSet) {
  CLabelDbValues& values = label->DbValues();
  ASSERT_EQ(values.Source(), nullptr);
  char16_t out[301] = {};
  int error = 0;
  auto ask = [&](const char16_t* column, const char16_t* format = nullptr) {
    error = 0;
    return values.myRequestDataFromDBserver(CLabelDbValues::kRecordSet, column, out, 301, format, 0, &error);
  };
  EXPECT_EQ(ask(u"id"), CLabelDbValues::kNoData) << "no connection name";
  EXPECT_EQ(error, 1);
  ovn::CopyStringW(label->Extra().connectionName, u"Stock", 101);
  const auto rows = testsupport::db::SqliteRows(db, "SELECT trim([Item Name]), note FROM stock ORDER BY id");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(ask(u"Item Name"), int(rows[0][0].size()));
  EXPECT_EQ(N(out), rows[0][0]);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(label->Db_ReadNextRecord(), 1);
  EXPECT_EQ(ask(u"note"), int(rows[1][1].size()));
  EXPECT_EQ(N(out), rows[1][1]);
  EXPECT_EQ(ask(u"Item Name", u"######"), 6);
  EXPECT_EQ(N(out), rows[1][0] + std::string(6 - rows[1][0].size(), ' '));
  EXPECT_EQ(ask(u"nothing"), CLabelDbValues::kNoSuchColumn);
  EXPECT_EQ(error, 1);
  // the column names, then the end of them
  std::vector<std::string> names;
  for (const char16_t* walk = CLabelDbValues::kFirstName; ask(walk) > 0; walk = CLabelDbValues::kNextName)
    names.push_back(N(out));
  EXPECT_EQ(names, (std::vector<std::string>{"id", "Item Name", "qty", "note"}));
  EXPECT_EQ(ask(CLabelDbValues::kNextName), CLabelDbValues::kNoData);
  // the test value stands in for any database
  values.SetPatchText(u"shown");
  EXPECT_EQ(ask(CLabelDbValues::kFakeColumn), 5);
  EXPECT_EQ(N(out), "shown");
}

// The string form of a value gives what a buffer one character longer than its bound
// gives back: the same text (up to a terminator), the same length and the same failures,
// from the record set, the test value and a database server's answer.
TEST_F(RecordSet, TheStringFormOfAValueIsWhatABufferHolds) {
  struct Server : IDatabaseValues {
    int RequestDataFromDBserver(CLabel&, int, const char16_t* column, std::u16string& value) override {
      if (std::u16string_view(column) == u"gone") return -3;
      value = std::u16string(u"ab\0cd", 5) + column;
      return int(value.size());
    }
    void DisplayDatabaseError(CLabel&, void*, int, int, const char16_t*) override {}
  } server;
  CLabelDbValues& values = label->DbValues();
  ovn::CopyStringW(label->Extra().connectionName, u"Stock", 101);
  values.SetPatchText(u"the test value");
  struct Case {
    bool server;
    const char16_t* column;
    std::size_t bound;
  };
  const Case cases[] = {
      {false, u"Item Name", 300}, {false, u"Item Name", 3}, {false, u"note", 300},  {false, u"nothing", 300},
      {false, CLabelDbValues::kFakeColumn, 4}, {false, CLabelDbValues::kFirstName, 300},
      {true, u"x", 300}, {true, u"x", 1}, {true, u"gone", 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(N(c.column) + (c.server ? " from a server" : "") + " bound " + std::to_string(c.bound));
    values.SetSource(c.server ? &server : nullptr);
    std::vector<char16_t> buffer(c.bound + 1, u'#');
    int error = 0;
    const int fromBuffer = values.myRequestDataFromDBserver(CLabelDbValues::kRecordSet, c.column, buffer.data(),
                                                            int(buffer.size()), nullptr, 0, &error);
    std::u16string value = u"left over";
    const int fromString = values.RequestValue(CLabelDbValues::kRecordSet, c.column, value, c.bound);
    if (fromBuffer < 0) {
      EXPECT_EQ(fromString, fromBuffer);
      EXPECT_TRUE(value.empty());
      continue;
    }
    EXPECT_EQ(N(value), N(buffer.data()));
    EXPECT_EQ(fromString, int(value.size()));
  }
  values.SetSource(nullptr);
}

// The call without a buffer gives the value the record set holds, whole: this record set
// keeps a value of a 20000-character column up to its own column limit.
TEST_F(RecordSet, ALongValueIsReadWhole) {
  int status = 0;
  const std::string out = testsupport::RunCommand(
      "sqlite3 -batch " + testsupport::ShellQuote(db.string()) + " " +
          testsupport::ShellQuote("UPDATE stock SET note = replace(hex(zeroblob(10000)), '00', 'ab') WHERE id = 1;") +
          " 2>&1",
      &status);
  ASSERT_EQ(status, 0) << out;
  const std::string note = testsupport::db::SqliteRows(db, "SELECT note FROM stock WHERE id = 1")[0][0];
  ASSERT_EQ(note.size(), 20000u);
  ASSERT_NE(label->Db_OpenConnection(u"Stock"), 0);
  ASSERT_EQ(label->Db_ReadFirstRecord(), 1);
  std::u16string value;
  EXPECT_EQ(label->Db_GetTextData(u"note", value), 1);
  ASSERT_EQ(value.size(), std::size_t(CNewDb::kValueChars));
  EXPECT_TRUE(N(value) == note.substr(0, value.size()));
  EXPECT_TRUE(value == label->NewDb().ColumnValue(label->NewDb().FindField(u"note")));
  std::vector<char16_t> buffer(CNewDb::kValueChars + 1, u'\0');
  EXPECT_EQ(label->Db_GetTextData(u"note", buffer.data()), 1);
  EXPECT_TRUE(N(buffer.data()) == note.substr(0, CNewDb::kValueChars));  // the buffer's bound
  EXPECT_EQ(label->Db_GetTextData(u"nothing", value), 0);
  EXPECT_TRUE(value.empty());
}

TEST_F(RecordSet, AConnectionWithoutALabelCountColumnHasNone) {
  std::string error;
  ASSERT_TRUE(testsupport::db::WriteConnectionFile(
      conns, "Plain", {{"DatabaseType", "16"}, {"Filename", db.string()}, {"Tables", "stock"}},
      {{"id", "", "", ""}, {"qty", "", "", ""}}, &error))
      << error;
  ASSERT_NE(label->Db_OpenConnection(u"Plain"), 0);
  EXPECT_EQ(label->NewDb().GetNoLabelColumn(), -1);
}

TEST(RecordSplit, BlanksSeparatorsAndMissingColumns) {
  CLabel label(nullptr, nullptr, nullptr, nullptr);
  CNewDb& r = label.NewDb();
  struct Case {
    std::vector<std::u16string> columns;
    std::u16string row;
    std::vector<std::u16string> values;
  } cases[] = {
      {{u"a", u"b", u"c"}, u"one| two |three", {u"one", u"two", u"three"}},
      {{u"a", u"b", u"c", u"d"}, u"one| two |three", {u"one", u"two", u"three", u""}},
      {{u"a", u"b"}, u"one| two |three", {u"one", u"two"}},
      {{u"a", u"b"}, u"\"x|y\"|z", {u"x|y", u"z"}},
      {{u"a", u"b"}, u"\"say \"\"hi\"\"\"|\"\"", {u"say \"hi\"", u""}},
      {{u"a", u"b"}, u"only", {u"only", u""}},
  };
  for (const Case& c : cases) {
    r.SetColumnsForTest(c.columns);
    r.PutRawRowDataIntoRecord(c.row);
    std::vector<std::u16string> got;
    for (std::size_t i = 0; i < c.columns.size(); ++i) got.push_back(r.ColumnValue(int(i)));
    EXPECT_EQ(got, c.values) << N(c.row);
  }
  // a row after another keeps nothing of it, whether its values are quoted or not
  r.SetColumnsForTest({u"a", u"b", u"c"});
  const std::pair<std::u16string, std::vector<std::u16string>> rows[] = {
      {u"first long value|\"second, quoted\"|third", {u"first long value", u"second, quoted", u"third"}},
      {u"\"x\"", {u"x", u"", u""}},
      {u"|y", {u"", u"y", u""}},
      {u"p|q|r|s", {u"p", u"q", u"r"}},
      {u"", {u"", u"", u""}},
  };
  for (const auto& [row, values] : rows) {
    r.PutRawRowDataIntoRecord(row);
    EXPECT_EQ((std::vector<std::u16string>{r.ColumnValue(0), r.ColumnValue(1), r.ColumnValue(2)}), values) << N(row);
  }
  // a value is kept to its largest size
  r.SetColumnsForTest({u"a"});
  r.PutRawRowDataIntoRecord(std::u16string(30000, u'v'));
  EXPECT_EQ(r.ColumnValue(0).size(), std::size_t(CNewDb::kValueChars));
}

TEST(RecordSplit, BracketsAndQualifiedNames) {
  EXPECT_EQ(CNewDb::MakeBracketString(u"x"), u"[x]");
  EXPECT_EQ(CNewDb::MakeBracketString(u"[x]"), u"[x]");
  EXPECT_EQ(CNewDb::MakeBracketString(u""), u"");
  CLabel label(nullptr, nullptr, nullptr, nullptr);
  CNewDb& r = label.NewDb();
  r.SetColumnsForTest({u"Name", u"Price"});
  EXPECT_EQ(r.FindField(u"Price"), 1);
  EXPECT_EQ(r.FindField(u"price"), -1);
  EXPECT_EQ(r.FindField(u"[t].[price]"), 1);
}
