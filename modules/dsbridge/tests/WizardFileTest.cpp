// The connection wizard on a database file, as a newcomer uses it: the file is chosen in the
// wizard's file dialog, the wizard writes the user's data source itself (the driver
// manager's own tool lists it), connects through the real SQLite driver, and the alias is
// saved into a connection folder that does not exist yet; a folder that cannot be made is
// told to the user and the wizard stays open.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>

#include "modules/dsbridge/entry/DbIf.h"
#include "modules/dsbridge/entry/DbIfCall.h"
#include "modules/dsbridge/entry/DbIfSession.h"
#include "modules/dsbridge/tests/SourceTestUtil.h"
#include "modules/dsbridge/tests/WizardTestUtil.h"
#include "modules/dsbridge/ui/ColumnsPage.h"
#include "modules/dsbridge/ui/DSourcePage.h"
#include "modules/dsbridge/ui/EmployPage.h"
#include "modules/dsbridge/ui/TablesPage.h"
#include "platform/file/FileIO.h"
#include "platform/process/UserOdbcIni.h"
#include "testsupport/TempFolder.h"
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
using Sheet = CUIDSPropSheet;

class DsWizardFile : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    wiztest::EnsureApp();
    tdb::UseTestOdbcConfig();
  }
  void SetUp() override {
    h_ = DbIf_OpenSession();
    ASSERT_NE(h_, nullptr);
    // the shipped English texts, as beside the program
    S().Language().ScanLanguageFiles(U16(testsupport::SourceDir() + "/modules/dsbridge/lang"));
    ASSERT_EQ(S().Language().LoadByCode(44), 1);
  }
  void TearDown() override { EXPECT_EQ(DbIf_CloseSession(h_), 1); }
  CDbIfSession& S() { return *FindSession(h_); }

  // A SQLite file made by the sqlite3 program.
  fs::path SqliteFile(const std::string& name) {
    const fs::path file = files_ / name;
    int status = 0;
    const std::string out = testsupport::RunCommand(
        "sqlite3 " + testsupport::ShellQuote(file.string()) + " " +
            testsupport::ShellQuote("CREATE TABLE Parts(Code VARCHAR(20), Name VARCHAR(40));"
                                    "INSERT INTO Parts VALUES('P-100', 'Bolt'); INSERT INTO Parts VALUES('P-200', 'Nut');"),
        &status);
    EXPECT_EQ(status, 0) << out;
    return file;
  }
  // The wizard's file button, answered with `file` in its file dialog.
  static void ChooseDatabaseFile(Sheet& w, const fs::path& file) {
    wiztest::WhenShownDialog choose([&file](QDialog& d) {
      if (auto* dialog = qobject_cast<QFileDialog*>(&d)) uitest::ChooseFile(dialog, QString::fromStdString(file.string()));
    });
    w.dsourcePage->FileButton()->click();
    EXPECT_TRUE(choose.ran);
  }
  static void Next(Sheet& w) { w.button(QWizard::NextButton)->click(); }
  // From the tables page: the table and its columns, on to the employ page.
  static void ToEmploy(Sheet& w) {
    wiztest::Select(w.tablesPage->Available(), {"[Parts]"}, true);
    w.tablesPage->MoveRight()->click();
    Next(w);
    wiztest::Select(w.columnsPage->Available(), {"[Parts].[Code]", "[Parts].[Name]"});
    w.columnsPage->MoveRight()->click();
    for (int i = 0; i < 3 && w.currentId() != Sheet::kEmploy; ++i) Next(w);
    EXPECT_EQ(w.currentId(), Sheet::kEmploy);
  }

  testsupport::TempFolder files_;
  DBIF_SESSION h_ = nullptr;
};

TEST_F(DsWizardFile, ASqliteFileBecomesTheUsersDataSourceAndItsAliasIsSavedIntoANewFolder) {
  const fs::path db = SqliteFile("Parts Store.sqlite");
  // the connection folder of a fresh installation: not there yet
  const fs::path folder = files_ / "fresh" / "DbSetup";
  ASSERT_EQ(DbIf_SetWorkingDirectory(h_, U16(folder.string()).c_str()), 1);
  auto w = std::make_unique<Sheet>(S(), u"", Sheet::kConnectionMode, QStringLiteral("Test"));
  w->show();
  ChooseDatabaseFile(*w, db);
  ASSERT_EQ(w->currentId(), Sheet::kTables) << "the file's data source connected";
  EXPECT_EQ(w->dsourcePage->ConnectedName(), QStringLiteral("Parts Store"));

  // the driver manager's own tool finds it in the user's file, on the file, with the driver
  int status = 0;
  const std::string listed = testsupport::RunCommand("odbcinst -q -s -n " + testsupport::ShellQuote("Parts Store"), &status);
  EXPECT_EQ(status, 0) << listed;
  EXPECT_NE(listed.find("Database=" + db.string()), std::string::npos) << listed;
  EXPECT_NE(listed.find(std::string("Driver=") + tdb::kSqliteDriver), std::string::npos) << listed;
  EXPECT_NE(plat::ReadFileBytes(plat::UserOdbcIniPath()).value_or("").find("[Parts Store]"), std::string::npos);

  ToEmploy(*w);
  w->employPage->NameEdit()->setText(QStringLiteral("Parts"));
  wiztest::AnswerMessageBox told;  // none should open; one that does must not hold the test
  w->button(QWizard::FinishButton)->click();
  EXPECT_FALSE(told.ran) << told.text.toStdString();
  EXPECT_FALSE(w->isVisible());
  ASSERT_TRUE(fs::is_regular_file(folder / "dsbridge.ini"));
  EXPECT_NE(test::ConfigParser(folder / "dsbridge.ini").find("[Parts]"), std::string::npos);

  // the alias reads the file's rows through the driver
  std::u16string name = u"Parts";
  name.resize(300, u'\0');
  ASSERT_NE(DbIf_OpenAlias(h_, name.data(), 300), 0);
  ASSERT_NE(DbIf_PreExecuteQuery(h_), 0);
  char16_t row[128] = {};
  int length = 0;
  ASSERT_EQ(DbIf_GetFirstRowValue(h_, row, 128, &length, u"|", u""), 1);
  EXPECT_EQ(U8(row), "P-100|Bolt");

  // the same file again takes the same data source; another file of that name gets its own
  auto again = std::make_unique<Sheet>(S(), u"", Sheet::kConnectionMode, QStringLiteral("Test"));
  again->show();
  ChooseDatabaseFile(*again, db);
  EXPECT_EQ(again->dsourcePage->ConnectedName(), QStringLiteral("Parts Store"));
  fs::create_directories(files_ / "other");
  const fs::path second = SqliteFile("other/Parts Store.sqlite");
  auto third = std::make_unique<Sheet>(S(), u"", Sheet::kConnectionMode, QStringLiteral("Test"));
  third->show();
  ChooseDatabaseFile(*third, second);
  EXPECT_EQ(third->dsourcePage->ConnectedName(), QStringLiteral("Parts Store 2"));
}

TEST_F(DsWizardFile, AFileTheWizardCannotTakeIsToldAndNoDataSourceIsWritten) {
  struct Case {
    const char* file;
    const char* told;
  } cases[] = {
      {"notes.txt", "not a database file"},
      {"prices.xlsx", "No ODBC driver"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path file = files_ / c.file;
    ASSERT_TRUE(plat::WriteFileAtomic(file, "not a database"));
    const std::string before = plat::ReadFileBytes(plat::UserOdbcIniPath()).value_or("");
    auto w = std::make_unique<Sheet>(S(), u"", Sheet::kConnectionMode, QStringLiteral("Test"));
    w->show();
    wiztest::AnswerMessageBox told;
    ChooseDatabaseFile(*w, file);
    EXPECT_TRUE(told.ran);
    EXPECT_TRUE(told.text.contains(QString::fromUtf8(c.told))) << told.text.toStdString();
    EXPECT_EQ(w->currentId(), Sheet::kDSource);
    EXPECT_EQ(plat::ReadFileBytes(plat::UserOdbcIniPath()).value_or(""), before);
  }
}

TEST_F(DsWizardFile, AConnectionFolderThatCannotBeMadeIsToldAndTheWizardStaysOpen) {
  const fs::path db = SqliteFile("stock.db");
  // the folder's parent is a file: the folder cannot be made
  ASSERT_TRUE(plat::WriteFileAtomic(files_ / "blocked", "x"));
  const fs::path folder = files_ / "blocked" / "DbSetup";
  ASSERT_EQ(DbIf_SetWorkingDirectory(h_, U16(folder.string()).c_str()), 1);
  auto w = std::make_unique<Sheet>(S(), u"", Sheet::kConnectionMode, QStringLiteral("Test"));
  w->show();
  ChooseDatabaseFile(*w, db);
  ASSERT_EQ(w->currentId(), Sheet::kTables);
  ToEmploy(*w);
  w->employPage->NameEdit()->setText(QStringLiteral("Stock"));
  wiztest::AnswerMessageBox told;
  w->button(QWizard::FinishButton)->click();
  EXPECT_TRUE(told.ran);
  EXPECT_TRUE(told.text.contains(QString::fromStdString((folder / "dsbridge.ini").string()))) << told.text.toStdString();
  EXPECT_TRUE(told.text.contains(QString::fromStdString(std::make_error_code(std::errc::not_a_directory).message())))
      << told.text.toStdString();
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->currentId(), Sheet::kEmploy);
  EXPECT_EQ(w->employPage->NameEdit()->text(), QStringLiteral("Stock"));
}

}  // namespace
}  // namespace dsbridge
