// Sessions through the DbIf_ entry points on SQLite: aliases read from and written to
// dsbridge.ini (read back with Python's configparser), column moves with their parallel
// lists, row texts, filters, renames, cursor types, binary values and buffers too small for
// their text, and the folder of the alias store.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include "modules/dsbridge/alias/AliasFile.h"
#include "modules/dsbridge/entry/DbIf.h"
#include "modules/dsbridge/entry/DbIfCall.h"
#include "modules/dsbridge/tests/SourceTestUtil.h"
#include "testsupport/TestPaths.h"
#include "testsupport/TextConvert.h"
#include "testsupport/db/OdbcTestConfig.h"
#include "ui/tests/UiTestApp.h"

namespace dsbridge {
namespace {

namespace fs = std::filesystem;
namespace tdb = testsupport::db;
using testsupport::text::U16;
using testsupport::text::U8;

class DbIfSqlite : public ::testing::Test {
 protected:
  void SetUp() override {
    tdb::UseTestOdbcConfig();
    db_ = folder_ / "shop.db";
    Sqlite(
        "CREATE TABLE T(A INTEGER, B VARCHAR(20), C VARCHAR(20), D INTEGER);"
        "INSERT INTO T VALUES(1, NULL, 'x', 4); INSERT INTO T VALUES(2, 'two', 'y', 5);"
        "CREATE TABLE pics(id INTEGER PRIMARY KEY, img BLOB); INSERT INTO pics VALUES(1, NULL);");
    session_ = DbIf_OpenSession();
    ASSERT_NE(session_, nullptr);
    ASSERT_EQ(DbIf_SetWorkingDirectory(session_, Folder().c_str()), 1);
  }
  void TearDown() override { EXPECT_EQ(DbIf_CloseSession(session_), 1); }

  std::string Sqlite(const std::string& sql) {
    int status = 0;
    const std::string out = testsupport::RunCommand(
        "sqlite3 " + testsupport::ShellQuote(db_.string()) + " " + testsupport::ShellQuote(sql), &status);
    EXPECT_EQ(status, 0) << out;
    return out;
  }
  std::u16string Folder() const { return U16(folder_.path().string()); }

  void WriteAlias(const std::u16string& name, const std::u16string& columns, const std::u16string& filter,
                  const std::u16string& decimals = u"", const std::u16string& aliases = u"",
                  const std::u16string& formats = u"", const std::u16string& custom = u"") {
    AliasDefinition a;
    a.name = name;
    a.sourceName = u"shop";
    a.connectString = test::SqliteConnect(db_);
    a.columns = columns;
    a.filter = filter;
    a.decimals = decimals;
    a.columnAliases = aliases;
    a.columnFormats = formats;
    a.customColumnSettings = custom;
    DeriveTablesFor(a);
    ASSERT_EQ(CAliasFile(Folder()).Write(a), 1);
  }
  static void DeriveTablesFor(AliasDefinition& a) {
    a.tables = a.columns.find(u"[pics]") == 0 ? u"[pics]" : u"[T]";
  }
  int Open(const std::u16string& name) {
    std::u16string buffer = name;
    buffer.resize(300, u'\0');
    return DbIf_OpenAlias(session_, buffer.data(), 300);
  }
  std::string Text(int (*get)(DBIF_SESSION, DBIF_CHAR*, int, int*), const std::u16string& prefix = u"") {
    char16_t buffer[512] = {};
    std::copy(prefix.begin(), prefix.end(), buffer);
    int length = 0;
    get(session_, buffer, 512, &length);
    return U8(buffer);
  }
  CDbIfSession& Session() { return *FindSession(session_); }

  testsupport::TempFolder folder_;
  fs::path db_;
  DBIF_SESSION session_ = nullptr;
};

TEST_F(DbIfSqlite, AnEmptyValueBecomesTheEmptyText) {
  WriteAlias(u"Rows", u"[T].[A],[T].[B],[T].[C]", u"[T].[A] = 1");
  ASSERT_NE(Open(u"Rows"), 0);
  ASSERT_NE(DbIf_PreExecuteQuery(session_), 0);
  char16_t row[64];
  int length = 0;
  ASSERT_EQ(DbIf_GetFirstRowValue(session_, row, 64, &length, u"|", u""), 1);
  EXPECT_EQ(U8(row), "1||x");
  EXPECT_EQ(length, 4);
  EXPECT_EQ(DbIf_GetNextRowValue(session_, row, 64, &length, u"|", u""), 0);
  EXPECT_EQ(U8(row), "");
  ASSERT_EQ(DbIf_GetFirstRowValue(session_, row, 64, &length, u"|", u"-"), 1);
  EXPECT_EQ(U8(row), "1|-|x");
  EXPECT_EQ(DbIf_GetFirstRowValue(session_, row, 64, &length, nullptr, u"-"), 0);
}

TEST_F(DbIfSqlite, ARowLongerThanTheBufferIsRefusedWithItsLengthAndComesAgain) {
  WriteAlias(u"Rows", u"[T].[A],[T].[B],[T].[C]", u" ");
  ASSERT_NE(Open(u"Rows"), 0);
  ASSERT_NE(DbIf_PreExecuteQuery(session_), 0);
  char16_t row[8];
  std::fill(std::begin(row), std::end(row), u'#');
  int length = 0;
  ASSERT_EQ(DbIf_GetFirstRowValue(session_, row, 8, &length, u"|", u""), 1);
  EXPECT_EQ(U8(row), "1||x");
  // "2|two|y" needs 8 characters with its terminator.
  EXPECT_EQ(DbIf_GetNextRowValue(session_, row, 7, &length, u"|", u""), 0);
  EXPECT_EQ(length, 7);
  EXPECT_EQ(row[0], u'\0');
  EXPECT_EQ(row[7], u'#');
  ASSERT_EQ(DbIf_GetNextRowValue(session_, row, 8, &length, u"|", u""), 1);
  EXPECT_EQ(U8(row), "2|two|y");
  EXPECT_EQ(DbIf_GetNextRowValue(session_, row, 8, &length, u"|", u""), 0);
}

TEST_F(DbIfSqlite, TheFilterInForceAfterOpeningIsTheAliasesTheSessionFilterStays) {
  WriteAlias(u"Rows", u"[T].[A],[T].[B]", u"[T].[A] = 1");
  ASSERT_EQ(DbIf_SetFilter(session_, u"[T].[B] = 'two'"), 1);
  ASSERT_NE(Open(u"Rows"), 0);
  EXPECT_EQ(Text(DbIf_GetFilter, u"##"), "[T].[A] = 1");
  EXPECT_EQ(Text(DbIf_GetFilter), "[T].[B] = 'two'");
  // Applied, both filters hold, and the combined one is in force.
  ASSERT_NE(DbIf_ApplyFilter(session_), 0);
  EXPECT_EQ(Text(DbIf_GetFilter, u"##"), "[T].[A] = 1 AND ([T].[B] = 'two')");
  char16_t row[64];
  EXPECT_EQ(DbIf_GetFirstRowValue(session_, row, 64, nullptr, u"|", u""), 0);
  ASSERT_EQ(DbIf_ClearFilter(session_), 1);
  EXPECT_EQ(Text(DbIf_GetFilter), "");
}

TEST_F(DbIfSqlite, RenamingTheCurrentAliasSavesUnderTheNewName) {
  WriteAlias(u"Old", u"[T].[A]", u" ");
  WriteAlias(u"Other", u"[T].[A]", u" ");
  ASSERT_NE(Open(u"Old"), 0);
  EXPECT_EQ(DbIf_RenameAlias(session_, u"Other", u"Else"), 1);
  EXPECT_EQ(U8(Session().Source().aliasName), "Old");
  EXPECT_EQ(DbIf_RenameAlias(session_, u"Old", u"New"), 1);
  ASSERT_EQ(DbIf_SaveAlias(session_, u""), 1);
  const std::string ini = test::ConfigParser(folder_ / "dsbridge.ini");
  EXPECT_NE(ini.find("[New]"), std::string::npos) << ini;
  EXPECT_NE(ini.find("[Else]"), std::string::npos) << ini;
  EXPECT_EQ(ini.find("[Old]"), std::string::npos) << ini;
  EXPECT_EQ(DbIf_SaveAlias(session_, nullptr), 0);
  EXPECT_EQ(DbIf_IsAliasNameUnique(session_, u"new"), 0);
  EXPECT_EQ(DbIf_IsAliasNameUnique(session_, u"Old"), 1);
}

TEST_F(DbIfSqlite, ACursorTypeIsTakenOnlyFromTheKnownOnes) {
  WriteAlias(u"Rows", u"[T].[A]", u" ");
  ASSERT_NE(Open(u"Rows"), 0);
  EXPECT_EQ(DbIf_OverrideCursorType(session_, 1), 0);
  for (int type : {-1, 0, 2, 3}) EXPECT_EQ(DbIf_OverrideCursorType(session_, type), 1) << type;
  EXPECT_EQ(DbIf_AllowDynamicCursorType(session_, 0), 1);
}

TEST_F(DbIfSqlite, AColumnMoveMovesTheParallelListsAndKeepsTheStoredFilter) {
  WriteAlias(u"Move", u"[T].[A],[T].[B],[T].[C]", u"[T].[A] > 0", u"1,2,3", u"Nr,Name,Code", u"N0,T1,T2",
             u",,NoLabels");
  ASSERT_NE(Open(u"Move"), 0);
  // The session filter is no business of the alias's order.
  ASSERT_EQ(DbIf_SetFilter(session_, u"[T].[A] = 2"), 1);
  char16_t column[64];
  int length = 0;
  EXPECT_EQ(DbIf_GetColumnForCustomSetting(session_, u"nolabels", column, 64, &length), 2);
  EXPECT_EQ(U8(column), "[T].[C]");
  EXPECT_EQ(DbIf_ChangeSelectedColumnPosition(session_, 1, 1), 1);
  EXPECT_EQ(DbIf_ChangeSelectedColumnPosition(session_, 3, 0), 0);
  EXPECT_EQ(DbIf_ChangeSelectedColumnPosition(session_, 0, 3), 0);
  ASSERT_EQ(DbIf_ChangeSelectedColumnPosition(session_, 2, 0), 1);
  const std::string ini = test::ConfigParser(folder_ / "dsbridge.ini");
  EXPECT_NE(ini.find("Columns='[T].[C],[T].[A],[T].[B]'"), std::string::npos) << ini;
  EXPECT_NE(ini.find("NoDecimals='3,1,2'"), std::string::npos) << ini;
  EXPECT_NE(ini.find("ColumnAliases='Code,Nr,Name'"), std::string::npos) << ini;
  EXPECT_NE(ini.find("ColumnFormats='T2,N0,T1'"), std::string::npos) << ini;
  EXPECT_NE(ini.find("CustomColumnSettings='NoLabels,,'"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Filter='[T].[A] > 0'"), std::string::npos) << ini;
  EXPECT_EQ(U8(Session().Core().Second().definition.selectList), "[T].[C],[T].[A],[T].[B]");
  EXPECT_EQ(DbIf_GetColumnForCustomSetting(session_, u"NoLabels", column, 64, &length), 0);
  EXPECT_EQ(U8(column), "[T].[C]");
  // The aliases follow their columns.
  EXPECT_EQ(Text(DbIf_GetSelectList), "Code,Nr,Name");
  EXPECT_EQ(Text(DbIf_GetSelectList, u"##"), "[T].[C],[T].[A],[T].[B]");
  std::fill(std::begin(column), std::end(column), u'#');
  EXPECT_EQ(DbIf_GetColumnForCustomSetting(session_, u"Unknown", column, 64, &length), -1);
  EXPECT_EQ(column[0], u'\0');
}

TEST_F(DbIfSqlite, AMoveCutsALongerDecimalsListFirst) {
  WriteAlias(u"Four", u"[T].[A],[T].[B],[T].[C],[T].[D]", u" ", u"2,0,1,4,5");
  ASSERT_NE(Open(u"Four"), 0);
  ASSERT_EQ(DbIf_ChangeSelectedColumnPosition(session_, 0, 1), 1);
  EXPECT_NE(test::ConfigParser(folder_ / "dsbridge.ini").find("NoDecimals='0,2,1,4'"), std::string::npos);
}

TEST_F(DbIfSqlite, CustomColumnSettingsAreEnabledAsAWhole) {
  struct Case {
    const char16_t* text;
    int result;
    std::size_t count;
  } cases[] = {{u"[NoLabels:1:Number]", 1, 1}, {u"[NoLabels:2:Number]", 0, 1}, {u"[NoLabels:1:]", 0, 1},
               {u"[:1:Number]", 0, 1},         {u"NoLabels:1:Number", 0, 1},   {u"", 1, 0}};
  for (const Case& c : cases) {
    ASSERT_EQ(DbIf_EnableCustomColumnSettings(session_, u"[Kept:0:K]"), 1);
    EXPECT_EQ(DbIf_EnableCustomColumnSettings(session_, c.text), c.result) << U8(c.text);
    EXPECT_EQ(Session().Core().CustomSettings().size(), c.count) << U8(c.text);
  }
  std::u16string eleven;
  for (int i = 0; i < 11; ++i) eleven += u"[N:1:C]";
  EXPECT_EQ(DbIf_EnableCustomColumnSettings(session_, eleven.c_str()), 0);
  EXPECT_EQ(Session().Core().CustomSettings().size(), 0u);
}

TEST_F(DbIfSqlite, ABinaryValueIsCutToTheBufferAndReportsWhatItCopied) {
  char16_t record[sizeof(DBIF_CONNECTION) / 2 + 64] = {};
  auto* r = reinterpret_cast<DBIF_CONNECTION*>(record);
  const std::u16string name = u"##" + test::SqliteConnect(db_).substr(5);
  std::copy(name.begin(), name.end(), r->name);
  ASSERT_EQ(DbIf_OpenConnection(session_, r, 64), 1);
  EXPECT_EQ(record[sizeof(DBIF_CONNECTION) / 2], u'\0');
  ASSERT_EQ(DbIf_SetSelectListEx(session_, u"[pics].[id]", 0), 1);
  std::vector<unsigned char> bytes(100);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7);
  ASSERT_NE(DbIf_PutBinaryValue(session_, u"1", u"[pics].[img]", u"|", bytes.data(), 100), 0);
  EXPECT_EQ(Sqlite("SELECT length(img), hex(substr(img, 1, 3)) FROM pics;"), "100|00070E\n");
  unsigned char small[10] = {};
  int length = 0;
  ASSERT_EQ(DbIf_GetBinaryValue(session_, u"1", u"[pics].[img]", u"|", small, 10, &length), 1);
  EXPECT_EQ(length, 10);
  EXPECT_TRUE(std::equal(small, small + 10, bytes.begin()));
  std::vector<unsigned char> whole(200);
  ASSERT_EQ(DbIf_GetBinaryValue(session_, u"1", u"[pics].[img]", u"|", whole.data(), 200, &length), 1);
  EXPECT_EQ(length, 100);
  EXPECT_EQ(DbIf_GetBinaryValue(session_, u"9", u"[pics].[img]", u"|", whole.data(), 200, &length), 0);
}

TEST_F(DbIfSqlite, TextsThatDoNotFitAreRefusedWithTheirLength) {
  WriteAlias(u"Rows", u"[T].[A],[T].[B],[T].[C]", u"[T].[A] = 1");
  ASSERT_NE(Open(u"Rows"), 0);
  char16_t small[5];
  std::fill(std::begin(small), std::end(small), u'#');
  int length = 0;
  small[0] = u'#', small[1] = u'#', small[2] = u'\0';
  EXPECT_EQ(DbIf_GetSelectList(session_, small, 5, &length), 0);
  EXPECT_EQ(length, 23);
  EXPECT_EQ(small[0], u'\0');
  EXPECT_EQ(small[4], u'#');
  char16_t fields[8];
  const char16_t* query = u"SELECT [T].[A], [T].[B] FROM [T]";
  EXPECT_EQ(DbIf_ExecuteQueryReturnFields(session_, query, 1, fields, 3, &length), 0);
  EXPECT_EQ(length, 3);
  EXPECT_EQ(U8(fields), "");
  EXPECT_EQ(DbIf_ExecuteQueryReturnFields(session_, query, 1, fields, 4, nullptr), 3);
  EXPECT_EQ(U8(fields), "A,B");
  char16_t name[16];
  EXPECT_EQ(DbIf_ColumnTypeToString(session_, 4, name, 7, &length), 0);
  EXPECT_EQ(length, 7);
  EXPECT_EQ(DbIf_ColumnTypeToString(session_, 4, name, 8, &length), 1);
  EXPECT_EQ(U8(name), "INTEGER");
}

TEST_F(DbIfSqlite, WithoutAUserInterfaceAnEmptyFolderShowsNoDialog) {
  ASSERT_EQ(QCoreApplication::instance(), nullptr);
  EXPECT_EQ(DbIf_SetWorkingDirectory(session_, u""), 0);
  EXPECT_EQ(DbIf_SetWorkingDirectory(session_, nullptr), 0);
  EXPECT_EQ(Session().Core().GetWorkingFolder(), Folder());
}

TEST_F(DbIfSqlite, TheChosenAliasDatabaseGivesItsFolder) {
  static int argc = 1;
  static char arg0[] = "dsbridge_tests";
  static char* argv[] = {arg0, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  fs::create_directories(folder_ / "data");
  folder_.Write("data/ALDB.MDB", "");
  // the dialog's title is the shipped English file's
  ASSERT_GT(Session().Language().ScanLanguageFiles(U16(testsupport::SourceDir() + "/modules/dsbridge/lang")), 0);
  ASSERT_EQ(Session().Language().LoadByCode(44), 1);
  const QString chosen = QString::fromStdString((folder_ / "data" / "ALDB.MDB").string());
  bool seen = false;
  std::function<void()> answer = [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      if (!dialog || !dialog->isVisible()) continue;
      seen = true;
      EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Locate ALDB Database File"));
      uitest::ChooseFile(dialog, chosen);
      return;
    }
    QTimer::singleShot(20, answer);
  };
  QTimer::singleShot(0, answer);
  EXPECT_EQ(DbIf_SetWorkingDirectory(session_, u""), 1);
  EXPECT_TRUE(seen);
  EXPECT_EQ(U8(Session().Core().GetWorkingFolder()), (folder_ / "data").string());
}

}  // namespace
}  // namespace dsbridge
