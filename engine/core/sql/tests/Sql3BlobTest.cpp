#include <gtest/gtest.h>

#include <random>

#include "engine/core/sql/tests/SqlTestSupport.h"

using sqltest::W;

namespace {
std::string RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(gen());
  return s;
}

class Sql3BlobTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine_.bound());
    path_ = dir_ / "blob.db";
    ASSERT_EQ(db_.SQL3_OpenDatabase(engine_.get(), W(path_).c_str(), 0, 1, u""), 1);
    ASSERT_EQ(db_.SQL3_ExecuteQuery(u"CREATE TABLE pics(name TEXT, data BLOB);"), 1);
  }
  std::u16string RowId(const std::string& name) {
    CSql3If::StringList row, names;
    SQL3_SelectionHandle h = db_.SQL3_ReadFirstRecordFree(
        row, names, u"SELECT rowid FROM pics WHERE name='" + std::u16string(name.begin(), name.end()) + u"';");
    if (!h) return u"";
    db_.SQL3_CloseSelectionHandle(h);
    return row.at(0);
  }
  sqltest::BoundEngine engine_;
  testsupport::TempFolder dir_;
  std::filesystem::path path_;
  CSql3If db_;
};
}  // namespace

TEST_F(Sql3BlobTest, OneMebibyteRoundTripsAndMatchesTheSqliteTool) {
  const std::string bytes = RandomBytes(1 << 20, 7);
  char message[200] = "stale";
  ASSERT_EQ(db_.SQL3_ExecuteBlobQuery(u"INSERT INTO pics(name, data) VALUES('a', ?);", static_cast<int>(bytes.size()),
                                      bytes.data(), message, sizeof message),
            1)
      << message;
  EXPECT_STREQ(message, "");

  // Through the blob reader.
  std::string back(bytes.size(), '\0');
  ASSERT_EQ(db_.SQL3_ReadBlob(RowId("a"), "pics", "data", static_cast<int>(back.size()), back.data(), message,
                              sizeof message),
            1)
      << message;
  EXPECT_TRUE(back == bytes);

  // The sqlite3 tool writes the stored blob to a file of its own.
  auto out = dir_ / "out.bin";
  sqltest::Sqlite3(path_, "SELECT writefile('" + out.string() + "', data) FROM pics WHERE name='a';");
  EXPECT_TRUE(testsupport::ReadAll(out) == bytes);

  // A blob the tool stored reads back through the blob reader.
  const std::string other = RandomBytes(300000, 9);
  auto in = dir_.Write("in.bin", other);
  sqltest::Sqlite3(path_, "INSERT INTO pics VALUES('b', readfile('" + in.string() + "'));");
  std::string got(other.size(), '\0');
  ASSERT_EQ(
      db_.SQL3_ReadBlob(RowId("b"), "pics", "data", static_cast<int>(got.size()), got.data(), message, sizeof message),
      1);
  EXPECT_TRUE(got == other);
}

TEST_F(Sql3BlobTest, FailuresComeAsMessages) {
  char message[64];
  char buffer[16];
  struct Case {
    const char* what;
    std::u16string rowId;
    const char* table;
    int bytes;
    int result;
    std::string message;
  } cases[] = {
      {"row id that is not a number", u"x1", "pics", 4, 0, ""},
      {"no such row", u"99", "pics", 4, 0, "Error opening blob: no such rowid: 99\n"},
      {"no such table", u"1", "nosuch", 4, 0, "Error opening blob: no such table: main.nosuch\n"},
      {"more bytes than the blob has", u"1", "pics", 16, 0, "SQL Error: SQL logic error or missing database\n"},
  };
  char one[4] = {'a', 'b', 'c', 'd'};
  ASSERT_EQ(db_.SQL3_ExecuteBlobQuery(u"INSERT INTO pics VALUES('x', ?);", 4, one, message, sizeof message), 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(db_.SQL3_ReadBlob(c.rowId, c.table, "data", c.bytes, buffer, message, sizeof message), c.result);
    EXPECT_EQ(message, c.message);
  }
  EXPECT_EQ(db_.SQL3_ExecuteBlobQuery(u"INSERT INTO nosuch VALUES(?);", 4, one, message, 20), 0);
  EXPECT_STREQ(message, "sqlite3_prepare: Er") << "cut to the buffer, terminated";
  EXPECT_EQ(db_.SQL3_ExecuteBlobQuery(u"INSERT INTO pics VALUES('y', 1);", 4, one, message, sizeof message), 0);
  EXPECT_STREQ(message, "sqlite3_bind_blob: Error: bind or column index out of range\n");
  EXPECT_EQ(db_.SQL3_ExecuteBlobQuery(u"SELECT ?;", 4, one, message, sizeof message), 0);
  EXPECT_EQ(std::string(message).rfind("sqlite3_step: Error: ", 0), 0u) << "a row is not the end";
}

TEST_F(Sql3BlobTest, RowIdsBeyondThirtyTwoBits) {
  ASSERT_EQ(db_.SQL3_ExecuteQuery(u"INSERT INTO pics(rowid, name, data) VALUES(5000000001, 'big', x'0a0b0c');"), 1);
  char message[200];
  char back[3] = {};
  ASSERT_EQ(db_.SQL3_ReadBlob(u"5000000001", "pics", "data", 3, back, message, sizeof message), 1) << message;
  EXPECT_EQ(std::string(back, 3), "\x0a\x0b\x0c");
  // The low 32 bits name another (missing) row; a number past 64 bits names none.
  EXPECT_EQ(db_.SQL3_ReadBlob(u"705032705", "pics", "data", 3, back, message, sizeof message), 0);
  EXPECT_EQ(db_.SQL3_ReadBlob(u"99999999999999999999", "pics", "data", 3, back, message, sizeof message), 0);
  EXPECT_EQ(db_.SQL3_ReadBlob(u"12x", "pics", "data", 3, back, message, sizeof message), 0);
}

TEST_F(Sql3BlobTest, NoOpenDatabaseFailsInsteadOfCrashing) {
  CSql3If closed;
  char message[200] = "stale";
  char back[4];
  auto missing = dir_ / "missing.db";
  ASSERT_EQ(closed.SQL3_OpenDatabase(engine_.get(), W(missing).c_str(), 0, 0, u""), 0);
  EXPECT_EQ(closed.SQL3_ReadBlob(u"1", "pics", "data", 4, back, message, sizeof message), 0);
  EXPECT_STREQ(message, "Error opening blob: database is not open\n");
  EXPECT_EQ(closed.SQL3_ExecuteBlobQuery(u"INSERT INTO pics(data) VALUES(?);", 4, "abcd", message, sizeof message), 0);
  CSql3If::StringList names, values;
  EXPECT_EQ(closed.SQL3_ExecuteQuery(u"SELECT 1;"), 0);
  EXPECT_EQ(closed.SQL3_CountRecords(u"pics", {}, {}), 0);
  EXPECT_EQ(closed.SQL3_ReadFirstRecordFree(values, names, u"SELECT 1;"), nullptr);
  EXPECT_EQ(closed.SQL3_CheckIfTableExists(u"pics"), 0);
  EXPECT_EQ(closed.SQL3_InsertOrUpdateRecord(u"pics", 1, {u"name"}, {u"a"}, {}, {}, 0), 0);
  CSql3If never;
  EXPECT_EQ(never.SQL3_ReadBlob(u"1", "pics", "data", 4, back, message, sizeof message), 0);
  EXPECT_EQ(never.SQL3_ExecuteBlobQuery(u"SELECT ?;", 4, "abcd", message, sizeof message), 0);
}
