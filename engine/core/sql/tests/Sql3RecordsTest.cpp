#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "engine/core/sql/tests/SqlTestSupport.h"
#include "platform/text/Codepage.h"

using sqltest::W;
using StringList = CSql3If::StringList;

namespace {
class Sql3RecordsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine_.bound());
    path_ = dir_ / "rec.db";
    ASSERT_EQ(db_.SQL3_OpenDatabase(engine_.get(), W(path_).c_str(), 0, 1, u""), 1);
    ASSERT_EQ(db_.SQL3_ExecuteQuery(u"CREATE TABLE [Rec's](k TEXT, v TEXT, lk TEXT DEFAULT '');"), 1);
  }
  // The table as the sqlite3 tool sees it.
  std::string Dump() { return sqltest::Sqlite3(path_, "SELECT k, v, lk FROM [Rec's] ORDER BY k;"); }

  sqltest::BoundEngine engine_;
  testsupport::TempFolder dir_;
  std::filesystem::path path_;
  CSql3If db_;
};

const std::u16string kTable = u"Rec's";
}  // namespace

// Record operations run one after another on one table; after each the sqlite3 tool
// reads the table back.
TEST_F(Sql3RecordsTest, StatementCasesInOrder) {
  struct Case {
    const char* what;
    std::function<int(CSql3If&)> op;
    int result;
    const char* table;
  } cases[] = {
      {"insert a new record with apostrophes",
       [](CSql3If& d) { return d.SQL3_InsertOrUpdateRecord(kTable, 1, {u"k"}, {u"O'Brien"}, {u"v"}, {u"it's"}, 0); }, 1,
       "O'Brien|it's|\n"},
      {"existing record, update not allowed",
       [](CSql3If& d) { return d.SQL3_InsertOrUpdateRecord(kTable, 0, {u"k"}, {u"O'Brien"}, {u"v"}, {u"new"}, 0); }, 0,
       "O'Brien|it's|\n"},
      {"existing record, update allowed",
       [](CSql3If& d) { return d.SQL3_InsertOrUpdateRecord(kTable, 1, {u"k"}, {u"O'Brien"}, {u"v"}, {u"x'"}, 0); }, 2,
       "O'Brien|x'|\n"},
      {"no key columns always insert, data only",
       [](CSql3If& d) {
         return d.SQL3_InsertOrUpdateRecord(kTable, 1, {}, {}, {u"k", u"v"}, {u"b", u"2"}, 1);
       },
       1, "O'Brien|x'|\nb|2|\n"},
      {"a value that tries to end the statement is stored as it is",
       [](CSql3If& d) {
         return d.SQL3_InsertOrUpdateRecord(kTable, 1, {u"k"}, {u"c"}, {u"v"}, {u"'); DROP TABLE x; --"}, 0);
       },
       1, "O'Brien|x'|\nb|2|\nc|'); DROP TABLE x; --|\n"},
      {"update by condition", [](CSql3If& d) { return d.SQL3_UpdateRecord(kTable, {u"v"}, {u"3"}, {u"k"}, {u"b"}); }, 1,
       "O'Brien|x'|\nb|3|\nc|'); DROP TABLE x; --|\n"},
      {"update without a condition is refused",
       [](CSql3If& d) { return d.SQL3_UpdateRecord(kTable, {u"v"}, {u"all"}, {}, {}); }, 0,
       "O'Brien|x'|\nb|3|\nc|'); DROP TABLE x; --|\n"},
      {"update with unequal condition lists is refused",
       [](CSql3If& d) {
         return d.SQL3_UpdateRecord(kTable, {u"v"}, {u"all"}, {u"k", u"v"}, {u"b"});
       },
       0, "O'Brien|x'|\nb|3|\nc|'); DROP TABLE x; --|\n"},
      {"set one column", [](CSql3If& d) { return d.SQL3_SetColumnValue(kTable, u"v", u"it''s", {u"k"}, {u"c"}); }, 1,
       "O'Brien|x'|\nb|3|\nc|it''s|\n"},
      {"set one column without a condition is refused",
       [](CSql3If& d) { return d.SQL3_SetColumnValue(kTable, u"v", u"z", {}, {}); }, 0,
       "O'Brien|x'|\nb|3|\nc|it''s|\n"},
      {"count matching", [](CSql3If& d) { return d.SQL3_CountRecords(kTable, {u"v"}, {u"x'"}); }, 1,
       "O'Brien|x'|\nb|3|\nc|it''s|\n"},
      {"count all with empty lists", [](CSql3If& d) { return d.SQL3_CountRecords(kTable, {}, {}); }, 3,
       "O'Brien|x'|\nb|3|\nc|it''s|\n"},
      {"count with unequal lists is refused", [](CSql3If& d) { return d.SQL3_CountRecords(kTable, {u"k"}, {}); }, 0,
       "O'Brien|x'|\nb|3|\nc|it''s|\n"},
      {"delete without a condition is refused", [](CSql3If& d) { return d.SQL3_DeleteRecords(kTable, {}, {}); }, 0,
       "O'Brien|x'|\nb|3|\nc|it''s|\n"},
      {"delete by condition", [](CSql3If& d) { return d.SQL3_DeleteRecords(kTable, {u"k"}, {u"O'Brien"}); }, 1,
       "b|3|\nc|it''s|\n"},
      {"a column name that is not a column fails",
       [](CSql3If& d) { return d.SQL3_UpdateRecord(kTable, {u"v"}, {u"q"}, {u"k' OR '1'='1"}, {u"b"}); }, 0,
       "b|3|\nc|it''s|\n"},
      {"delete all rows when asked for explicitly",
       [](CSql3If& d) { return d.SQL3_DeleteRecords(kTable, {}, {}, true); }, 1, ""},
  };
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << i++ << ": " << c.what);
    EXPECT_EQ(c.op(db_), c.result);
    EXPECT_EQ(Dump(), c.table);
  }
}

TEST_F(Sql3RecordsTest, SelectionWalksItsRowsAndEnds) {
  for (auto k : {u"a", u"b'", u"c"})
    ASSERT_EQ(db_.SQL3_InsertOrUpdateRecord(kTable, 0, {u"k"}, {k}, {u"v"}, {std::u16string(k) + u"1"}, 0), 1);
  StringList row;
  SQL3_SelectionHandle h = db_.SQL3_ReadFirstRecord(row, kTable, {u"k", u"v"}, {}, {}, -1);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(row, (StringList{u"c", u"c1"}));
  EXPECT_EQ(db_.SQL3_ReadNextRecord(h, row), h);
  EXPECT_EQ(row, (StringList{u"b'", u"b'1"}));
  EXPECT_EQ(db_.SQL3_ReadNextRecord(h, row), h);
  EXPECT_EQ(row, (StringList{u"a", u"a1"}));
  EXPECT_EQ(db_.SQL3_ReadNextRecord(h, row), nullptr) << "the end releases the handle";
  EXPECT_TRUE(row.empty());
  EXPECT_EQ(db_.SQL3_ReadNextRecord(h, row), nullptr) << "a released handle is refused";
  EXPECT_EQ(db_.SQL3_CloseSelectionHandle(h), 0);

  // No columns: every column, and the result's names for the caller.
  StringList names;
  h = db_.ReadFirstRecordNames(row, kTable, {}, {u"k"}, {u"b'"}, 0, &names);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(names, (StringList{u"k", u"v", u"lk"}));
  EXPECT_EQ(row, (StringList{u"b'", u"b'1", u""}));
  EXPECT_EQ(db_.SQL3_CloseSelectionHandle(h), 1);

  EXPECT_EQ(db_.SQL3_ReadFirstRecord(row, kTable, {}, {}, {}, 1), nullptr) << "order needs a column";
  EXPECT_EQ(db_.SQL3_ReadFirstRecord(row, kTable, {u"k"}, {u"k"}, {u"none"}, 0), nullptr);
  EXPECT_TRUE(row.empty());
  EXPECT_EQ(db_.SQL3_ReadFirstRecord(row, kTable, {u"k"}, {u"k"}, {}, 0), nullptr) << "unequal lists";

  // The compared values are bound: a value that would change a pasted statement matches
  // only itself, and text after a NUL character counts.
  ASSERT_EQ(db_.SQL3_InsertOrUpdateRecord(kTable, 0, {u"k"}, {u"x' OR 'a'='a"}, {u"v"}, {u"x1"}, 0), 1);
  const std::u16string withNul(u"n\0tail", 6);
  ASSERT_EQ(db_.SQL3_ExecuteQuery(u"INSERT INTO [Rec's](k, v) VALUES ('n', 'no tail');"), 1);
  struct BoundCase {
    std::u16string value;
    std::string rows;
  } bound[] = {{u"b' OR 'a'='a", ""}, {u"x' OR 'a'='a", "x1"}, {u"n", "no tail"}, {withNul, ""}, {u"?", ""}};
  for (const auto& c : bound) {
    SCOPED_TRACE(plat::Utf16ToUtf8(c.value));
    std::string found;
    for (h = db_.SQL3_ReadFirstRecord(row, kTable, {u"v"}, {u"k"}, {c.value}, 0); h; h = db_.SQL3_ReadNextRecord(h, row))
      found += plat::Utf16ToUtf8(row[0]);
    EXPECT_EQ(found, c.rows);
  }

  int forged[16] = {};
  EXPECT_EQ(db_.SQL3_ReadNextRecord(reinterpret_cast<SQL3_SelectionHandle>(forged), row), nullptr);

  char16_t value[3];
  EXPECT_EQ(db_.SQL3_GetColumnValue(kTable, u"v", {u"k"}, {u"b'"}, value, 3), 1);
  EXPECT_EQ(std::u16string(value), u"b'");
  EXPECT_EQ(db_.SQL3_GetColumnValue(kTable, u"v", {u"k"}, {u"zz"}, value, 3), 0);

  char16_t text[32];
  h = db_.SQL3_FromExternal_ReadFirstRecord(text, 32, u'|', kTable, u"k|v", u"", u"", 1);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(std::u16string(text), u"a|a1");
  EXPECT_EQ(db_.SQL3_FromExternal_ReadNextRecord(h, text, 4, u'|'), h);
  EXPECT_EQ(std::u16string(text), u"b'") << "the join stops at the buffer";
  EXPECT_EQ(db_.SQL3_CloseSelectionHandle(h), 1);
}

TEST_F(Sql3RecordsTest, RecordLockHoldsForOneOwner) {
  ASSERT_EQ(db_.SQL3_ExecuteQuery(u"INSERT INTO [Rec's] VALUES('r', '', ''), ('s', '', 'Other');"), 1);
  struct Case {
    const char* what;
    bool allocate;
    const char16_t* key;
    const char16_t* owner;
    int result;
    const char* lockColumn;  // of record r afterwards
  } cases[] = {
      {"free record", true, u"r", u"Anna", 1, "Anna"},
      {"held by another", true, u"r", u"Bert", 0, "Anna"},
      {"the owner again in other letter case", true, u"r", u"ANNA", 1, "ANNA"},
      {"a non-owner cannot free it", false, u"r", u"Bert", 0, "ANNA"},
      {"the owner frees it", false, u"r", u"anna", 1, ""},
      {"then another can take it", true, u"r", u"Bert", 1, "Bert"},
      {"no such record", true, u"none", u"Bert", 0, "Bert"},
      {"record s stays held", true, u"s", u"Bert", 0, "Bert"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int r = c.allocate ? db_.SQL3_AllocateRecord(kTable, u"lk", {u"k"}, {c.key}, c.owner)
                       : db_.SQL3_FreeRecord(kTable, u"lk", {u"k"}, {c.key}, c.owner);
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(sqltest::Sqlite3(path_, "SELECT lk FROM [Rec's] WHERE k='r';"), std::string(c.lockColumn) + "\n");
  }
  EXPECT_EQ(sqltest::Sqlite3(path_, "SELECT lk FROM [Rec's] WHERE k='s';"), "Other\n");
  EXPECT_EQ(db_.SQL3_AllocateRecord(kTable, u"lk", {}, {}, u"Bert"), 0) << "no condition";
}

// Owners in several connections race for one record; exactly one of them gets it.
TEST_F(Sql3RecordsTest, RecordLockHasExactlyOneHolderPerRound) {
  ASSERT_EQ(db_.SQL3_ExecuteQuery(u"INSERT INTO [Rec's] VALUES('r', '', '');"), 1);
  constexpr int kOwners = 4, kRounds = 25;
  for (int round = 0; round < kRounds; ++round) {
    std::atomic<int> winners{0}, openFailures{0};
    std::vector<std::thread> threads;
    for (int o = 0; o < kOwners; ++o)
      threads.emplace_back([&, o] {
        CSql3If db;
        if (!db.SQL3_OpenDatabase(engine_.get(), W(path_).c_str(), 0, 0, u"")) {
          ++openFailures;
          return;
        }
        std::u16string owner = u"owner" + std::u16string(1, static_cast<char16_t>(u'0' + o));
        if (db.SQL3_AllocateRecord(kTable, u"lk", {u"k"}, {u"r"}, owner)) ++winners;
      });
    for (auto& t : threads) t.join();
    ASSERT_EQ(openFailures.load(), 0) << "round " << round;
    ASSERT_EQ(winners.load(), 1) << "round " << round;
    ASSERT_EQ(db_.SQL3_SetColumnValue(kTable, u"lk", u"", {u"k"}, {u"r"}), 1);
  }
}
