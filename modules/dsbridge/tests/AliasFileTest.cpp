// The alias store: the file as Python's configparser reads it, names without regard to
// case, rename and delete, passwords kept apart, a lock held by another process, and the
// one-time import of the legacy alias table (here in a SQLite file through ODBC).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "modules/dsbridge/alias/AliasFile.h"
#include "modules/dsbridge/core/DbIfCore.h"
#include "modules/dsbridge/source/DBSource.h"
#include "modules/dsbridge/tests/SourceTestUtil.h"
#include "testsupport/TextConvert.h"
#include "testsupport/db/OdbcTestConfig.h"

namespace dsbridge {
namespace {

namespace fs = std::filesystem;
namespace tdb = testsupport::db;
using testsupport::text::U16;
using testsupport::text::U8;

class AliasStore : public ::testing::Test {
 protected:
  void SetUp() override {
    core_.SetWorkingFolder(U16(folder_.path().string()));
    core_.Main().sourceName = u"shop";
    core_.Main().connectString = u"ODBC;Driver={X};Database=y;PWD={se;cret};";
  }
  fs::path Ini() const { return folder_ / "dsbridge.ini"; }

  testsupport::TempFolder folder_;
  CDbIfCore core_;
};

TEST_F(AliasStore, SaveWritesTheTenKeysInOrderWithoutThePassword) {
  SourceDefinition& d = core_.Main().definition;
  d.decimalsList = u",2";
  d.columnAliases = u"Nr,Name";
  d.columnFormats = u"\"N%U6.2\",";
  d.unicode = 1;
  EXPECT_EQ(core_.SaveAlias(u""), 0);  // no name at all
  ASSERT_EQ(core_.SaveAlias(u"Sales"), 1);
  EXPECT_EQ(test::ConfigParser(Ini()),
            "[Sales]\nDatabase='shop'\nConnectionString='ODBC;Driver={X};Database=y;'\nTables=''\nColumns=''\n"
            "NoDecimals=',2'\nFilter=''\nUnicode='1'\nColumnAliases='Nr,Name'\nColumnFormats='\"N%U6.2\",'\n"
            "CustomColumnSettings=''\n");
  // The empty texts are single blanks in the file itself.
  const std::string raw = testsupport::ReadAll(Ini());
  EXPECT_NE(raw.find("Tables= \r\nColumns= \r\n"), std::string::npos) << raw;
  EXPECT_NE(raw.find("Filter= \r\n"), std::string::npos);
  EXPECT_EQ(raw.find("cret"), std::string::npos);
  // The password is in a file only the user reads, and joins the connect string again.
  struct stat st {};
  ASSERT_EQ(::stat((folder_ / "dsbridge.pwd").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  AliasDefinition a;
  CAliasFile file(U16(folder_.path().string()));
  ASSERT_EQ(file.Read(u"sales", a), 1);
  EXPECT_EQ(U8(a.connectString), "ODBC;Driver={X};Database=y;PWD={se;cret};");
  EXPECT_EQ(a.unicode, 1);
  EXPECT_EQ(U8(a.columnFormats), "\"N%U6.2\",");
  EXPECT_EQ(U8(a.tables), "");
}

TEST_F(AliasStore, NamesUnicodeRenameAndDelete) {
  folder_.Write("dsbridge.ini",
                        "[Sales]\nDatabase=d\nUnicode=1 \n\n[Other]\nUnicode=true\n\n[Third]\nUnicode=01\n");
  CAliasFile file(U16(folder_.path().string()));
  EXPECT_EQ(file.GetCount(), 3);
  AliasDefinition a;
  ASSERT_EQ(file.ReadByIndex(0, a), 1);
  EXPECT_EQ(a.unicode, 1);
  ASSERT_EQ(file.ReadByIndex(1, a), 1);
  EXPECT_EQ(a.unicode, 0);
  ASSERT_EQ(file.ReadByIndex(2, a), 1);
  EXPECT_EQ(a.unicode, 0);
  EXPECT_EQ(file.ReadByIndex(3, a), 0);
  folder_.Write("dsbridge.ini", "[Sales]\nDatabase=d\nUnicode=1 \n\n[Other]\nUnicode=true\n\n[x,Demo]\nUnicode=01\n");
  std::vector<std::u16string> shown;
  EXPECT_EQ(core_.EnumAliasNames(shown, true), 3);
  EXPECT_EQ(U8(shown[2]), "Demo");
  EXPECT_EQ(core_.EnumAliasNames(shown, false), 3);
  EXPECT_EQ(U8(shown[2]), "x,Demo");
  EXPECT_EQ(core_.IsAliasNameUnique(u"SALES"), 0);
  EXPECT_EQ(core_.IsAliasNameUnique(u"Sales2"), 1);

  EXPECT_EQ(core_.RenameAlias(u"Sales", u"other"), 0);
  EXPECT_EQ(core_.RenameAlias(u"Missing", u"New"), 0);
  EXPECT_EQ(core_.RenameAlias(u"Sales", u"Verkauf"), 1);
  EXPECT_EQ(test::ConfigParser(Ini()).find("[Sales]"), std::string::npos);
  ASSERT_EQ(file.Read(u"Verkauf", a), 1);
  EXPECT_EQ(U8(a.sourceName), "d");
  EXPECT_EQ(core_.DeleteAlias(u"verkauf"), 1);
  EXPECT_EQ(core_.IsAliasNameUnique(u"Verkauf"), 1);
  EXPECT_EQ(file.GetCount(), 2);
}

TEST_F(AliasStore, ASecondProcessHoldingTheLockDelaysASave) {
  ASSERT_EQ(core_.SaveAlias(u"First"), 1);
  // flock(1) holds the lock file for a second, then the save goes through.
  const std::string lock = (folder_ / "dsbridge.ini.lock").string();
  const std::string started = (folder_ / "started").string();
  testsupport::RunCommand("flock " + testsupport::ShellQuote(lock) + " sh -c " +
                          testsupport::ShellQuote("touch " + started + "; sleep 1") + " >/dev/null 2>&1 &");
  for (int i = 0; i < 200 && !fs::exists(started); ++i) ::usleep(10000);
  const auto before = std::chrono::steady_clock::now();
  ASSERT_EQ(core_.SaveAlias(u"Second"), 1);
  EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500));
  EXPECT_NE(test::ConfigParser(Ini()).find("[First]"), std::string::npos);
  EXPECT_NE(test::ConfigParser(Ini()).find("[Second]"), std::string::npos);
}

TEST_F(AliasStore, OpenAliasConnectsBothSourcesAndKeepsTheFilterOnSave) {
  tdb::UseTestOdbcConfig();
  const fs::path db = folder_ / "shop.db";
  testsupport::RunCommand("sqlite3 " + testsupport::ShellQuote(db.string()) +
                          " 'CREATE TABLE T(A INTEGER); INSERT INTO T VALUES(1); INSERT INTO T VALUES(2);'");
  core_.Main().connectString = test::SqliteConnect(db);
  core_.Main().definition.storedFilter = u"[T].[A] > 1";
  ASSERT_EQ(core_.SetSelectList(u"[T].[A]", false), 1);
  ASSERT_EQ(core_.SaveAlias(u"Shop"), 1);
  ASSERT_EQ(core_.OpenAlias(u"shop"), 1);
  EXPECT_TRUE(core_.Second().IsConnected());
  EXPECT_EQ(core_.GetNoRecords(), 1);
  // A save after opening, with no session filter set, keeps the stored filter.
  ASSERT_EQ(core_.SaveAlias(u""), 1);
  AliasDefinition a;
  CAliasFile(U16(folder_.path().string())).Read(u"Shop", a);
  EXPECT_EQ(U8(a.filter), "[T].[A] > 1");
  EXPECT_EQ(U8(a.connectString), U8(test::SqliteConnect(db)));
  core_.SetSessionFilter(u"");
  ASSERT_EQ(core_.SaveAlias(u""), 1);
  CAliasFile(U16(folder_.path().string())).Read(u"Shop", a);
  EXPECT_EQ(U8(a.filter), "");
}

// The legacy table, bound by position, in a SQLite file.
class LegacyImport : public ::testing::Test {
 protected:
  void SetUp() override {
    tdb::UseTestOdbcConfig();
    const fs::path db = folder_ / "legacy.db";
    int status = 0;
    testsupport::RunCommand(
        "sqlite3 " + testsupport::ShellQuote(db.string()) +
            " \"CREATE TABLE AliasList(N VARCHAR(255), D VARCHAR(255), C VARCHAR(255), T TEXT, L TEXT, F TEXT, X INT);"
            " INSERT INTO AliasList VALUES('1,Sales', 'shop', 'DSN=shop;PWD=old', '[T]', '[T].[A]', '[T].[A] > 1', 0);"
            " INSERT INTO AliasList VALUES('Plain', 'p', 'DSN=p', '', '', '', 0);\"",
        &status);
    ASSERT_EQ(status, 0);
    legacy_ = test::SqliteConnect(db).substr(5);
  }
  std::u16string Folder() const { return U16(folder_.path().string()); }
  fs::path Ini() const { return folder_ / "dsbridge.ini"; }

  testsupport::TempFolder folder_;
  std::u16string legacy_;
};

TEST_F(LegacyImport, ASmallFileImportsOnceALargerOneNever) {
  folder_.Write("dsbridge.ini", std::string(20, '\n'));
  EXPECT_EQ(CAliasFile(Folder(), legacy_).GetCount(), 0);

  folder_.Write("dsbridge.ini", std::string(19, '\n'));
  CAliasFile file(Folder(), legacy_);
  ASSERT_EQ(file.GetCount(), 2);
  AliasDefinition a;
  ASSERT_EQ(file.Read(u"Sales", a, false), 1);
  EXPECT_EQ(U8(a.columns), "[T].[A]");
  EXPECT_EQ(U8(a.filter), "[T].[A] > 1");
  EXPECT_EQ(U8(a.connectString), "DSN=shop;");
  EXPECT_EQ(test::ConfigParser(Ini()).substr(0, 8), "[Sales]\n");

  // Deleting every alias leaves a small file, but the import was recorded.
  EXPECT_EQ(file.Delete(u"Sales"), 1);
  EXPECT_EQ(file.Delete(u"Plain"), 1);
  EXPECT_EQ(CAliasFile(Folder(), legacy_).GetCount(), 0);
}

TEST(AliasPaths, FolderOrProgramFolder) {
  EXPECT_EQ(AliasFilePath(u"/w"), fs::path("/w/dsbridge.ini"));
  EXPECT_EQ(LegacyDatabasePath(u"/w"), fs::path("/w/ALDB.MDB"));
  const fs::path exe = fs::read_symlink("/proc/self/exe").parent_path();
  EXPECT_EQ(AliasFilePath(u""), exe / "data" / "dsbridge.ini");
  EXPECT_EQ(LegacyDatabasePath(u""), exe / "DATA" / "ALDB.MDB");
  testsupport::TempFolder folder;
  folder.Write("DsBridge.ini", "[A]\n");
  EXPECT_EQ(AliasFilePath(U16(folder.path().string())), folder / "DsBridge.ini");
}

}  // namespace
}  // namespace dsbridge
