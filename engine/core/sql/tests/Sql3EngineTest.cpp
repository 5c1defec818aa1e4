#include <dlfcn.h>
#include <gtest/gtest.h>

#include "engine/core/sql/tests/SqlTestSupport.h"

using sqltest::W;

TEST(Sql3Engine, BindsTheSystemLibraryAndClosesOnce) {
  CSql3Engine engine;
  EXPECT_EQ(engine.SQL3_CloseDatabaseEngine(), 0) << "close of an unbound engine";
  ASSERT_EQ(engine.SQL3_OpenDatabaseEngine(CSql3Engine::DefaultLibraryPath().c_str(), 0), 1);
  EXPECT_TRUE(engine.IsBound());
  EXPECT_EQ(engine.SQL3_CloseDatabaseEngine(), 1);
  EXPECT_FALSE(engine.IsBound());
  EXPECT_EQ(engine.SQL3_CloseDatabaseEngine(), 0) << "second close";
}

TEST(Sql3Engine, RefusesAMissingLibrary) {
  testsupport::TempFolder dir;
  CSql3Engine engine;
  EXPECT_EQ(engine.SQL3_OpenDatabaseEngine(W(dir / "nosuch.so").c_str(), 0), 0);
  EXPECT_FALSE(engine.IsBound());
}

// A library without sqlite3_bind_blob is taken not at all: nothing bound, and every
// wrapper and database operation fails as an ordinary library failure.
TEST(Sql3Engine, RefusesALibraryLackingOneEntryPointWhole) {
  CSql3Engine engine;
  ASSERT_EQ(engine.SQL3_OpenDatabaseEngine(W(STUB_PARTIAL).c_str(), 0), 0);
  EXPECT_FALSE(engine.IsBound());
  EXPECT_EQ(engine.SQL3_CloseDatabaseEngine(), 0) << "the library was released";

  sqlite3* db = nullptr;
  EXPECT_EQ(engine.sql3_open("x.db", &db, 0, 1), 1);
  EXPECT_EQ(engine.sql3_close(nullptr), 1);
  EXPECT_EQ(engine.sql3_malloc(16), nullptr);
  engine.sql3_free(nullptr);
  EXPECT_EQ(engine.sql3_exec(nullptr, "SELECT 1", nullptr, nullptr, nullptr), 1);
  EXPECT_STREQ(engine.sql3_errmsg(nullptr), "");
  EXPECT_EQ(engine.sql3_blob_open(nullptr, "main", "t", "c", 1, 0, nullptr), 1);
  EXPECT_EQ(engine.sql3_blob_close(nullptr), 1);
  EXPECT_EQ(engine.sql3_blob_write(nullptr, nullptr, 0, 0), 1);
  EXPECT_EQ(engine.sql3_blob_read(nullptr, nullptr, 0, 0), 1);
  EXPECT_EQ(engine.sql3_prepare_v2(nullptr, "", 0, nullptr, nullptr), 1);
  EXPECT_EQ(engine.sql3_step(nullptr), 1);
  EXPECT_EQ(engine.sql3_finalize(nullptr), 1);
  EXPECT_EQ(engine.sql3_bind_blob(nullptr, 1, nullptr, 0, nullptr), 1);

  testsupport::TempFolder dir;
  CSql3If db2;
  EXPECT_EQ(db2.SQL3_OpenDatabase(&engine, W(dir / "a.db").c_str(), 0, 1, u""), 0);
  EXPECT_FALSE(db2.IsOpen());
  char16_t text[200];
  EXPECT_EQ(db2.SQL3_GetLastError(text, 200), 1);
  EXPECT_EQ(std::u16string(text), u"Can't open database: " + W(dir / "a.db") + u". Error = \n");
  EXPECT_EQ(db2.SQL3_ExecuteQuery(u"SELECT 1;"), 0);
  char message[100];
  EXPECT_EQ(db2.SQL3_ExecuteBlobQuery(u"INSERT INTO t VALUES(?)", 1, "x", message, 100), 0);
  EXPECT_STREQ(message, "sqlite3_prepare: Error: database is not open\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "a.db"));
}

TEST(Sql3Engine, OpenFlagsFollowReadOnlyThenCreate) {
  CSql3Engine engine;
  ASSERT_EQ(engine.SQL3_OpenDatabaseEngine(W(STUB_FULL).c_str(), 1), 1);
  void* self = dlopen(STUB_FULL, RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(self, nullptr);
  int* flags = static_cast<int*>(dlsym(self, "gStubOpenFlags"));
  struct Case {
    int readOnly, create, flags;
  } cases[] = {{1, 1, 0x01}, {1, 0, 0x01}, {0, 1, 0x16}, {0, 0, 0x12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "readOnly " << c.readOnly << " create " << c.create);
    sqlite3* db = nullptr;
    engine.sql3_open("x.db", &db, c.readOnly, c.create);
    EXPECT_EQ(*flags, c.flags);
  }
  EXPECT_EQ(engine.SQL3_CloseDatabaseEngine(), 1);
  // Kept loaded: the library stays in the process after the engine let go of it.
  EXPECT_NE(dlopen(STUB_FULL, RTLD_NOW | RTLD_NOLOAD), nullptr);
  dlclose(self);
}

TEST(Sql3Engine, DefaultKeyIsCopiedCutToTheBuffer) {
  CSql3Engine engine;
  char16_t buffer[4];
  EXPECT_EQ(engine.GetDefaultPassword(buffer, 4), 0);
  EXPECT_EQ(buffer[0], 0);
  engine._SetDefaultPassword(u"secret");
  EXPECT_EQ(engine.GetDefaultPassword(buffer, 4), 3);
  EXPECT_EQ(std::u16string(buffer), u"sec");
}

TEST(Sql3Engine, LibraryFromTheRootSettingsFile) {
  testsupport::TempFolder dir;
  auto root = dir / "OvnRoot.ini";
  EXPECT_EQ(CSql3Engine::LibraryPathFromRootFile(W(root)), CSql3Engine::DefaultLibraryPath());
  dir.Write("OvnRoot.ini", "[Orvane]\r\nSqliteLibrary=libsqlite3.so.0\r\n");
  std::u16string def = CSql3Engine::DefaultLibraryPath();
  std::filesystem::path expected =
      std::filesystem::path(std::string(def.begin(), def.end())).parent_path() / "libsqlite3.so.0";
  EXPECT_EQ(CSql3Engine::LibraryPathFromRootFile(W(root)), W(expected)) << "a bare name stays in the library folder";
  dir.Write("OvnRoot.ini", "[Orvane]\r\nSqliteLibrary=/opt/x/libother.so\r\n");
  EXPECT_EQ(CSql3Engine::LibraryPathFromRootFile(W(root)), u"/opt/x/libother.so");
}

// A setting may name another build: the plain library binds as well.
TEST(Sql3Engine, BindsAnotherLibraryNamedBySetting) {
  testsupport::TempFolder dir;
  dir.Write("OvnRoot.ini", "[Orvane]\r\nSqliteLibrary=libsqlite3.so.0\r\n");
  CSql3Engine engine;
  EXPECT_EQ(engine.SQL3_OpenDatabaseEngine(CSql3Engine::LibraryPathFromRootFile(W(dir / "OvnRoot.ini")).c_str(), 0), 1);
}
