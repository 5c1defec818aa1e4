#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/sql/tests/SqlTestSupport.h"
#include "platform/text/Codepage.h"

using sqltest::W;
using StringList = CSql3If::StringList;

namespace {
class Sql3IfTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(engine_.bound()); }
  std::u16string LastError(CSql3If& db, int* code = nullptr) {
    char16_t text[1000];
    int c = db.SQL3_GetLastError(text, 1000);
    if (code) *code = c;
    return text;
  }
  sqltest::BoundEngine engine_;
  testsupport::TempFolder dir_;
};
}  // namespace

// A connection kept to one thread at a time (no lock of the library's own per call) writes
// what the tool reads, and may pass from one thread to another between uses.
TEST_F(Sql3IfTest, AConnectionKeptToOneThreadWritesWhatTheToolReads) {
  auto path = dir_ / "one-thread.db";
  CSql3If db;
  db.KeepToOneThread();
  ASSERT_EQ(db.SQL3_OpenDatabase(engine_.get(), W(path).c_str(), 0, 1, u"k"), 1);
  ASSERT_EQ(db.SQL3_ExecuteQuery(u"CREATE TABLE t(a);"), 1);
  std::thread other([&] {
    CSql3If::Repeated insert(db, "INSERT INTO t VALUES (?);");
    for (const char* a : {"x", "y"}) EXPECT_EQ(insert.Run({a}), 1);
  });
  other.join();
  ASSERT_EQ(db.SQL3_CloseDatabase(), 1);
  EXPECT_EQ(sqltest::Sqlcipher(path, "k", "SELECT a FROM t ORDER BY a;"), "x\ny\n");
}

// On a connection that runs no triggers, a statement that would run one fails and changes
// nothing, also where the trigger came in (from another program) after the open; tables
// without one are written as ever. Another connection runs the trigger.
TEST_F(Sql3IfTest, AConnectionThatRunsNoTriggersFailsTheStatementsThatWould) {
  auto path = dir_ / "triggers.db";
  CSql3If db;
  db.RunNoTriggers();
  ASSERT_EQ(db.SQL3_OpenDatabase(engine_.get(), W(path).c_str(), 0, 1, u"k"), 1);
  ASSERT_EQ(db.SQL3_ExecuteQuery(u"CREATE TABLE t(a); CREATE TABLE seen(a); CREATE TABLE plain(a);"), 1);
  sqltest::Sqlcipher(path, "k", "CREATE TRIGGER log AFTER INSERT ON t BEGIN INSERT INTO seen VALUES (NEW.a); END;");
  EXPECT_EQ(db.SQL3_ExecuteQuery(u"INSERT INTO t VALUES ('x');"), 0);
  LastError(db);
  EXPECT_EQ(db.SQL3_ExecuteQuery(u"INSERT INTO plain VALUES ('y');"), 1);
  ASSERT_EQ(db.SQL3_CloseDatabase(), 1);
  EXPECT_EQ(sqltest::Sqlcipher(path, "k", "SELECT COUNT(*) FROM t; SELECT COUNT(*) FROM seen; SELECT a FROM plain;"),
            "0\n0\ny\n");
  CSql3If ordinary;
  ASSERT_EQ(ordinary.SQL3_OpenDatabase(engine_.get(), W(path).c_str(), 0, 0, u"k"), 1);
  EXPECT_EQ(ordinary.SQL3_ExecuteQuery(u"INSERT INTO t VALUES ('z');"), 1);
  ASSERT_EQ(ordinary.SQL3_CloseDatabase(), 1);
  EXPECT_EQ(sqltest::Sqlcipher(path, "k", "SELECT a FROM seen;"), "z\n");
}

// Rows written with a key read back in the sqlcipher tool after the key pragma, and
// neither without it nor through the layer with another key.
TEST_F(Sql3IfTest, KeyedDatabaseReadsBackInSqlcipherOnlyWithTheKey) {
  auto path = dir_ / "keyed.db";
  {
    CSql3If db;
    ASSERT_EQ(db.SQL3_OpenDatabase(engine_.get(), W(path).c_str(), 0, 1, u"k'ey"), 1);
    ASSERT_EQ(db.SQL3_ExecuteQuery(u"CREATE TABLE t(a, b); INSERT INTO t VALUES('x', 'Grüße'), ('y', NULL);"), 1);
  }
  int status = -1;
  EXPECT_EQ(sqltest::Sqlcipher(path, "k''ey", "SELECT a, b FROM t ORDER BY a;", &status), "x|Grüße\ny|\n");
  EXPECT_EQ(status, 0);
  sqltest::Sqlcipher(path, "", "SELECT a FROM t;", &status);
  EXPECT_NE(status, 0) << "readable without the key";
  sqltest::Sqlite3(path, "SELECT a FROM t;", &status);
  EXPECT_NE(status, 0);

  CSql3If wrong;
  EXPECT_EQ(wrong.SQL3_OpenDatabase(engine_.get(), W(path).c_str(), 0, 0, u"other"), 0);
  EXPECT_FALSE(wrong.IsOpen());
  int code = 0;
  LastError(wrong, &code);
  EXPECT_EQ(code, 26);
  // Left closed, so the right key can follow on the same object.
  ASSERT_EQ(wrong.SQL3_OpenDatabase(engine_.get(), W(path).c_str(), 1, 0, u"k'ey"), 1);
  StringList names, values;
  ASSERT_EQ(wrong.SQL3_ExecuteQuery(u"SELECT b FROM t ORDER BY a;"), 1);
  EXPECT_EQ(wrong.SQL3_GetQueryData(names, values), 2);
  EXPECT_EQ(values, (StringList{u"Grüße", u""})) << "NULL arrives as an empty string";
  EXPECT_EQ(wrong.SQL3_OpenDatabase(engine_.get(), W(path).c_str(), 1, 0, u"k'ey"), 0) << "already open";
  EXPECT_TRUE(wrong.IsOpen());
}

TEST_F(Sql3IfTest, EmptyKeyTakesTheEngineDefaultOrNone) {
  auto plain = dir_ / "plain.db";
  {
    CSql3If db;
    ASSERT_EQ(db.SQL3_OpenDatabase(engine_.get(), W(plain).c_str(), 0, 1, u""), 1);
    ASSERT_EQ(db.SQL3_ExecuteQuery(u"CREATE TABLE t(a); INSERT INTO t VALUES('p');"), 1);
  }
  EXPECT_EQ(sqltest::Sqlite3(plain, "SELECT a FROM t;"), "p\n") << "no key: a plain database";

  auto keyed = dir_ / "default.db";
  engine_.get()->_SetDefaultPassword(u"dflt");
  {
    CSql3If db;
    ASSERT_EQ(db.SQL3_OpenDatabase(engine_.get(), W(keyed).c_str(), 0, 1, u""), 1);
    ASSERT_EQ(db.SQL3_ExecuteQuery(u"CREATE TABLE t(a); INSERT INTO t VALUES('d');"), 1);
  }
  {
    // A database that never has a key opens without the default.
    CSql3If db;
    EXPECT_EQ(db.SQL3_OpenDatabase(engine_.get(), W(plain).c_str(), 1, 0, u"", 0), 1);
    CSql3If withDefault;
    EXPECT_EQ(withDefault.SQL3_OpenDatabase(engine_.get(), W(plain).c_str(), 1, 0, u""), 0);
  }
  engine_.get()->_SetDefaultPassword(u"");
  EXPECT_EQ(sqltest::Sqlcipher(keyed, "dflt", "SELECT a FROM t;"), "d\n");
}

TEST_F(Sql3IfTest, OpenFailuresLeaveTheObjectClosedWithTheirMessage) {
  auto missing = dir_ / "missing.db";
  CSql3If db;
  EXPECT_EQ(db.SQL3_OpenDatabase(nullptr, W(missing).c_str(), 0, 1, u""), 0);
  EXPECT_EQ(db.SQL3_OpenDatabase(engine_.get(), W(missing).c_str(), 0, 0, u""), 0);
  EXPECT_FALSE(db.IsOpen());
  int code = 0;
  std::u16string text = LastError(db, &code);
  EXPECT_EQ(code, 14);
  EXPECT_EQ(text.rfind(u"Can't open database: " + W(missing) + u". Error = ", 0), 0u) << plat::Utf16ToUtf8(text);
  EXPECT_EQ(LastError(db, &code), u"");
  EXPECT_EQ(code, 0) << "fetched once";
  EXPECT_FALSE(std::filesystem::exists(missing));

  auto notDb = dir_ / "text.db";
  dir_.Write("text.db", std::string(4096, 'x'));
  EXPECT_EQ(db.SQL3_OpenDatabase(engine_.get(), W(notDb).c_str(), 1, 0, nullptr), 0);
  LastError(db, &code);
  EXPECT_EQ(code, 26);
  EXPECT_EQ(testsupport::ReadAll(notDb), std::string(4096, 'x'));

  std::u16string longPath = W(dir_.path()) + u"/" + std::u16string(300, u'a');
  EXPECT_EQ(db.SQL3_OpenDatabase(engine_.get(), longPath.c_str(), 0, 1, u""), 0);
  EXPECT_FALSE(db.IsOpen());
}

TEST_F(Sql3IfTest, TablesColumnsAndValidation) {
  CSql3If db;
  ASSERT_EQ(db.SQL3_OpenDatabase(engine_.get(), W(dir_ / "t.db").c_str(), 0, 1, u""), 1);
  ASSERT_EQ(db.SQL3_CreateTable(u"Main", u"", {u"Main_Name"}, {}, {u"Main_Value", u"Extra"}, {u"''"}), 1);
  EXPECT_EQ(sqltest::Sqlite3(dir_ / "t.db", "PRAGMA table_info(Main);"),
            "0|Main_Name|TEXT|1||1\n1|Main_Value|TEXT|1|''''''|0\n2|Extra|TEXT|1||0\n");
  ASSERT_EQ(db.SQL3_ExecuteQuery(u"CREATE VIEW V AS SELECT * FROM Main; CREATE TABLE [it's](a);"), 1);

  EXPECT_EQ(db.SQL3_CheckIfTableExists(u"Main"), 1);
  EXPECT_EQ(db.SQL3_CheckIfTableExists(u"V"), 0) << "a view is no table";
  EXPECT_EQ(db.SQL3_CheckIfTableExists(u"it's"), 1);
  EXPECT_EQ(db.SQL3_CheckIfTableExists(u"nosuch"), 0);

  StringList names{u"before"};
  EXPECT_EQ(db.SQL3_GetColumnNamesInTable(u"Main", names), 0) << "an empty table gives no row";
  ASSERT_EQ(db.SQL3_ExecuteQuery(u"INSERT INTO Main VALUES('n', 'v', 'e');"), 1);
  EXPECT_EQ(db.SQL3_GetColumnNamesInTable(u"Main", names), 3);
  EXPECT_EQ(names, (StringList{u"before", u"Main_Name", u"Main_Value", u"Extra"}));

  // Creating over an existing table fails and keeps its rows.
  EXPECT_EQ(db.SQL3_CreateTable(u"Main", u"", {u"Main_Name"}, {}, {u"Main_Value"}, {}), 0);
  EXPECT_EQ(sqltest::Sqlite3(dir_ / "t.db", "SELECT * FROM Main;"), "n|v|e\n");

  struct Case {
    StringList columns;
    bool valid;
  } cases[] = {{{u"Main_Value", u"Main_Name"}, true},
               {{u"Main_Value", u"Main_Value"}, false},
               {{u"main_value"}, false},
               {{}, false},
               {{u"Main_Name", u"Missing"}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.columns.size());
    EXPECT_EQ(db.SQL3_ValidateColumns(u"Main", c.columns), c.valid);
  }
  SQL3_TableDefinition def(u"Main");
  def.AddColumn(3, 1, 0, u"Main_Name", u"");
  def.AddColumn(3, 1, 1, u"Extra", u"");
  EXPECT_TRUE(db.SQL3_ValidateTable(def));
}

TEST_F(Sql3IfTest, StatementResultsAndErrors) {
  CSql3If db;
  ASSERT_EQ(db.SQL3_OpenDatabase(engine_.get(), W(dir_ / "r.db").c_str(), 0, 1, u""), 1);
  StringList names{u"stale"}, values{u"stale"};
  ASSERT_EQ(db.SQL3_ExecuteQuery(u"CREATE TABLE t(a, b);"), 1);
  EXPECT_EQ(db.SQL3_GetQueryData(names, values), 0);
  EXPECT_TRUE(names.empty());
  EXPECT_TRUE(values.empty());

  EXPECT_EQ(db.SQL3_ExecuteQuery(u"SELEC nonsense;"), 0);
  int code = 0;
  EXPECT_EQ(LastError(db, &code), u"near \"SELEC\": syntax error");
  EXPECT_EQ(code, 1);

  ASSERT_EQ(db.SQL3_StartTransaction(), 1);
  ASSERT_EQ(db.SQL3_ExecuteQuery(u"INSERT INTO t VALUES(1, 2);"), 1);
  ASSERT_EQ(db.SQL3_RollbackTransaction(), 1);
  ASSERT_EQ(db.SQL3_StartTransaction(), 1);
  ASSERT_EQ(db.SQL3_ExecuteQuery(u"INSERT INTO t VALUES(3, 4);"), 1);
  ASSERT_EQ(db.SQL3_CommitTransaction(), 1);
  EXPECT_EQ(sqltest::Sqlite3(dir_ / "r.db", "SELECT * FROM t;"), "3|4\n");

  ASSERT_EQ(db.SQL3_ExecuteQuery(u"SELECT a AS x, b AS y FROM t UNION ALL SELECT 5, NULL;"), 1);
  EXPECT_EQ(db.SQL3_GetQueryData(names, values), 2);
  EXPECT_EQ(names, (StringList{u"x", u"y"}));
  EXPECT_EQ(values, (StringList{u"3", u"4", u"5", u""}));

  EXPECT_EQ(db.SQL3_CloseDatabase(), 1);
  EXPECT_EQ(db.SQL3_CloseDatabase(), 0);
  EXPECT_EQ(db.SQL3_ExecuteQuery(u"SELECT 1;"), 0) << "closed";
}

// A statement parsed once and run per row stores what the same rows as literals store:
// texts and integers by the columns' types, empty texts as empty (never NULL), every row
// in order; a failed row leaves its error and the next rows still run.
TEST_F(Sql3IfTest, RepeatedStatementStoresEachRowAsALiteralWould) {
  CSql3If db;
  ASSERT_EQ(db.SQL3_OpenDatabase(engine_.get(), W(dir_ / "p.db").c_str(), 0, 1, u""), 1);
  ASSERT_EQ(db.SQL3_ExecuteQuery(u"CREATE TABLE t(n INTEGER NOT NULL, s TEXT NOT NULL, u UNIQUE);"), 1);
  {
    CSql3If::Repeated insert(db, "INSERT INTO t VALUES (?, ?, ?);");
    EXPECT_EQ(insert.Run({"1", "it's", "a"}), 1);
    EXPECT_EQ(insert.Run({"-20", "", "b"}), 1);
    EXPECT_EQ(insert.Run({"3", "12", "a"}), 0) << "the unique column refuses the row";
    int code = 0;
    EXPECT_EQ(LastError(db, &code), u"UNIQUE constraint failed: t.u");
    EXPECT_EQ(code, 19);
    const std::string_view row[] = {"x4", "\xc3\xa9t\xc3\xa9", "c"};
    EXPECT_EQ(insert.Run(row, 3), 1);
  }
  EXPECT_EQ(sqltest::Sqlite3(dir_ / "p.db", "SELECT typeof(n), n, typeof(s), quote(s), u FROM t ORDER BY rowid;"),
            "integer|1|text|'it''s'|a\ninteger|-20|text|''|b\ntext|x4|text|'\xc3\xa9t\xc3\xa9'|c\n");

  CSql3If::Repeated broken(db, "INSERT INTO missing VALUES (?);");
  EXPECT_EQ(broken.Run({"1"}), 0);
  EXPECT_EQ(LastError(db), u"no such table: missing");
  db.SQL3_CloseDatabase();
  CSql3If::Repeated closed(db, "SELECT ?;");
  EXPECT_EQ(closed.Run({"1"}), 0) << "closed";
}

// The texts need only last for the run: each run's texts are gone before the next, and a
// run that gives fewer texts than the statement has parameters leaves the rest NULL, never
// the texts of the run before.
TEST_F(Sql3IfTest, RepeatedStatementKeepsNoTextOfAnEarlierRun) {
  CSql3If db;
  ASSERT_EQ(db.SQL3_OpenDatabase(engine_.get(), W(dir_ / "r.db").c_str(), 0, 1, u""), 1);
  ASSERT_EQ(db.SQL3_ExecuteQuery(u"CREATE TABLE t(a TEXT, b TEXT);"), 1);
  {
    CSql3If::Repeated insert(db, "INSERT INTO t VALUES (?, ?);");
    for (int i = 0; i < 3; ++i) {
      auto a = std::make_unique<std::string>("first " + std::string(40, char('a' + i)));
      auto b = std::make_unique<std::string>("second " + std::to_string(i));
      EXPECT_EQ(insert.Run({*a, *b}), 1);
    }
    const std::string only = "only";
    EXPECT_EQ(insert.Run({only}), 1);
  }
  EXPECT_EQ(sqltest::Sqlite3(dir_ / "r.db", "SELECT length(a), b, typeof(b) FROM t ORDER BY rowid;"),
            "46|second 0|text\n46|second 1|text\n46|second 2|text\n4||null\n");
}

// Connections that write at once wait for each other's locks instead of failing; a lock
// held past the wait is reported as busy, never as a file that is not a database.
TEST_F(Sql3IfTest, ConcurrentWritersWaitForTheLock) {
  auto path = dir_ / "busy.db";
  {
    CSql3If db;
    ASSERT_EQ(db.SQL3_OpenDatabase(engine_.get(), W(path).c_str(), 0, 1, u""), 1);
    ASSERT_EQ(db.SQL3_ExecuteQuery(u"CREATE TABLE t(who TEXT, n TEXT);"), 1);
  }
  constexpr int kWriters = 4, kRounds = 15;
  std::atomic<int> openFailures{0}, codes26{0}, writeFailures{0};
  std::vector<std::thread> threads;
  for (int w = 0; w < kWriters; ++w)
    threads.emplace_back([&, w] {
      for (int i = 0; i < kRounds; ++i) {
        CSql3If db;
        if (!db.SQL3_OpenDatabase(engine_.get(), W(path).c_str(), 0, 0, u"")) {
          ++openFailures;
          char16_t text[1000];
          if (db.SQL3_GetLastError(text, 1000) == 26) ++codes26;
          continue;
        }
        std::u16string who(1, static_cast<char16_t>(u'a' + w));
        bool ok = db.SQL3_ExecuteQuery(u"BEGIN IMMEDIATE;") &&
                  db.SQL3_ExecuteQuery(u"INSERT INTO t VALUES('" + who + u"', 'x');") && db.SQL3_CommitTransaction();
        if (!ok) ++writeFailures;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(codes26.load(), 0);
  EXPECT_EQ(openFailures.load(), 0);
  EXPECT_EQ(writeFailures.load(), 0);
  EXPECT_EQ(sqltest::Sqlite3(path, "SELECT COUNT(*) FROM t;"), std::to_string(kWriters * kRounds) + "\n");

  // A writer that keeps the file locked: the open waits its time, then reports busy.
  CSql3If holder;
  ASSERT_EQ(holder.SQL3_OpenDatabase(engine_.get(), W(path).c_str(), 0, 0, u""), 1);
  ASSERT_EQ(holder.SQL3_ExecuteQuery(u"BEGIN EXCLUSIVE;"), 1);
  sqltest::BoundEngine impatient;
  impatient.get()->SetBusyTimeout(50);
  CSql3If late;
  EXPECT_EQ(late.SQL3_OpenDatabase(impatient.get(), W(path).c_str(), 1, 0, u""), 0);
  int code = 0;
  LastError(late, &code);
  EXPECT_EQ(code, 5);
  holder.SQL3_RollbackTransaction();
}

TEST_F(Sql3IfTest, BusyTimeoutSettingIsBounded) {
  auto root = dir_.Write("OvnRoot.ini", "[Orvane]\nSqliteBusyTimeout=250\n");
  EXPECT_EQ(CSql3Engine::BusyTimeoutFromRootFile(W(root)), 250);
  dir_.Write("OvnRoot.ini", "[Orvane]\nSqliteBusyTimeout=99999999\n");
  EXPECT_EQ(CSql3Engine::BusyTimeoutFromRootFile(W(root)), CSql3Engine::kMaxBusyTimeoutMs);
  EXPECT_EQ(CSql3Engine::BusyTimeoutFromRootFile(W(dir_ / "none.ini")), CSql3Engine::kDefaultBusyTimeoutMs);
  CSql3Engine e;
  e.SetBusyTimeout(-5);
  EXPECT_EQ(e.BusyTimeout(), 0);
}

TEST(Sql3IfHelpers, PaddingIndentAndClipboard) {
  struct Case {
    std::u16string text;
    std::size_t width;
    std::u16string padded;
  } cases[] = {
      {u"ab", 5, u"ab   "}, {u"abcde", 5, u"abcde "}, {u"abcdef", 5, u"abcdef "}, {u"", 0, u" "}, {u"", 3, u"   "}};
  for (const auto& c : cases) {
    std::u16string t = c.text;
    CSql3If::PadWithSpaces(t, c.width);
    EXPECT_EQ(t, c.padded) << plat::Utf16ToUtf8(c.text) << " " << c.width;
  }
  EXPECT_EQ(CSql3If::strIndent(0), u"");
  EXPECT_EQ(CSql3If::strIndent(3), std::u16string(12, u' '));
  EXPECT_EQ(CSql3If::strIndent(-1), u"");
  // The tests run without a display: the clipboard is refused, not pretended.
  EXPECT_EQ(CSql3If::ToClipboard(u"SELECT 1;"), 0);
}
