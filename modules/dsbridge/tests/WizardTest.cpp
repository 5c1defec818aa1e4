// The data source wizard on SQLite data sources: the sheet's button and Cancel rules, help
// topics, the tables and columns pages, and saving on the employ page, in the connection
// wizard and in the alias wizard on a stored alias. The wizard is shown without a modal
// loop where a test drives it step by step; the entry points run it modally.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "modules/dsbridge/alias/AliasFile.h"
#include "modules/dsbridge/entry/DbIf.h"
#include "modules/dsbridge/entry/DbIfCall.h"
#include "modules/dsbridge/entry/DbIfSession.h"
#include "modules/dsbridge/tests/SourceTestUtil.h"
#include "modules/dsbridge/tests/WizardTestUtil.h"
#include "modules/dsbridge/ui/ColumnsPage.h"
#include "modules/dsbridge/ui/DSourcePage.h"
#include "modules/dsbridge/ui/EmployPage.h"
#include "modules/dsbridge/ui/TablesPage.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TextConvert.h"
#include "testsupport/TestPaths.h"
#include "testsupport/db/OdbcTestConfig.h"

namespace dsbridge {
namespace {

namespace tdb = testsupport::db;
using testsupport::text::U16;
using testsupport::text::U8;
using Sheet = CUIDSPropSheet;

class DsWizard : public ::testing::Test {
 protected:
  // One database and data source for the whole program: the driver manager keeps the
  // data source file it read once.
  static void SetUpTestSuite() {
    wiztest::EnsureApp();
    tdb::UseTestOdbcConfig();
    dbFolder_ = new testsupport::TempFolder;
    db_ = *dbFolder_ / "shop.db";
    int status = 0;
    const std::string out = testsupport::RunCommand(
        "sqlite3 " + testsupport::ShellQuote(db_.string()) + " " +
            testsupport::ShellQuote("CREATE TABLE T(A VARCHAR(20), B INTEGER, C VARCHAR(20), D INTEGER);"
                                    "INSERT INTO T VALUES('x', 6, 'z', 1); INSERT INTO T VALUES('w', 9, 'q', 2);"
                                    "CREATE TABLE U(X INTEGER, Y VARCHAR(10));"),
        &status);
    ASSERT_EQ(status, 0) << out;
    tdb::AddDataSource("dsbwiz", {{"Driver", tdb::kSqliteDriver}, {"Database", db_.string()}});
  }
  static void TearDownTestSuite() {
    delete dbFolder_;
    dbFolder_ = nullptr;
  }
  void SetUp() override {
    h_ = DbIf_OpenSession();
    ASSERT_NE(h_, nullptr);
    ASSERT_EQ(DbIf_SetWorkingDirectory(h_, Folder().c_str()), 1);
  }
  void TearDown() override { EXPECT_EQ(DbIf_CloseSession(h_), 1); }

  std::u16string Folder() const { return U16(folder_.path().string()); }
  CDbIfSession& S() { return *FindSession(h_); }

  // A connection wizard shown without a modal loop.
  std::unique_ptr<Sheet> Shown(int mode = Sheet::kConnectionMode, const std::u16string& alias = u"") {
    auto w = std::make_unique<Sheet>(S(), alias, mode, QStringLiteral("Test"));
    w->show();
    return w;
  }
  // The same, connected to dsbwiz and moved on to the tables page.
  std::unique_ptr<Sheet> Connected() {
    auto w = Shown();
    wiztest::Select(w->dsourcePage->List(), {QStringLiteral("dsbwiz")});
    w->dsourcePage->ConnectButton()->click();
    EXPECT_EQ(w->currentId(), Sheet::kTables);
    return w;
  }
  static void ChooseTables(Sheet& w, const QStringList& names) {
    wiztest::Select(w.tablesPage->Available(), names, true);
    w.tablesPage->MoveRight()->click();
  }
  static void ChooseColumns(Sheet& w, const QStringList& names) {
    wiztest::Select(w.columnsPage->Available(), names);
    w.columnsPage->MoveRight()->click();
  }
  static void Next(Sheet& w) { w.button(QWizard::NextButton)->click(); }
  static void Back(Sheet& w) { w.button(QWizard::BackButton)->click(); }
  static bool Enabled(Sheet& w, QWizard::WizardButton b) { return w.button(b)->isEnabled(); }

  void WriteAlias(const std::u16string& name) {
    AliasDefinition a;
    a.name = name;
    a.sourceName = u"dsbwiz";
    a.connectString = test::SqliteConnect(db_);
    a.tables = u"[U], [T]";
    a.columns = u"[T].[C], [T].[A], [U].[X]";
    a.decimals = u"2,,";
    a.columnAliases = u"Colour,Name,";
    a.columnFormats = u",,N";
    ASSERT_EQ(CAliasFile(Folder()).Write(a), 1);
  }

  static inline testsupport::TempFolder* dbFolder_ = nullptr;
  static inline std::filesystem::path db_;
  testsupport::TempFolder folder_;
  DBIF_SESSION h_ = nullptr;
};

TEST_F(DsWizard, NoDataSourceIsConnectedUntilConnectAndBackOntoTheFirstPageLeavesOnlyNext) {
  auto w = Shown();
  EXPECT_TRUE(wiztest::Texts(w->dsourcePage->List()).contains(QStringLiteral("dsbwiz")));
  EXPECT_FALSE(Enabled(*w, QWizard::NextButton));
  EXPECT_FALSE(Enabled(*w, QWizard::BackButton));
  // Connect without a selection connects nothing.
  w->dsourcePage->List()->clearSelection();
  w->dsourcePage->ConnectButton()->click();
  EXPECT_EQ(w->currentId(), Sheet::kDSource);
  EXPECT_TRUE(w->dsourcePage->ConnectButton()->isEnabled());
  // A double click on one that connects moves on.
  QListWidgetItem* item = w->dsourcePage->List()->findItems(QStringLiteral("dsbwiz"), Qt::MatchExactly).first();
  w->dsourcePage->List()->setCurrentItem(item);
  emit w->dsourcePage->List()->itemDoubleClicked(item);
  ASSERT_EQ(w->currentId(), Sheet::kTables);
  EXPECT_EQ(w->sourceName, u"dsbwiz");
  EXPECT_FALSE(w->dsourcePage->ConnectButton()->isEnabled());
  // Nothing chosen: Back alone.
  EXPECT_TRUE(Enabled(*w, QWizard::BackButton));
  EXPECT_FALSE(Enabled(*w, QWizard::NextButton));
  Back(*w);
  ASSERT_EQ(w->currentId(), Sheet::kDSource);
  EXPECT_TRUE(Enabled(*w, QWizard::NextButton));
  EXPECT_FALSE(Enabled(*w, QWizard::BackButton));
}

TEST_F(DsWizard, CancelWithASourceOpenClosesItAndEmptiesTheResultsCancelBeforeChangesNothing) {
  {
    auto w = Shown();
    w->tables = u"[T]";
    w->aliasName = u"kept";
    w->reject();
    EXPECT_EQ(w->tables, u"[T]");
    EXPECT_EQ(w->aliasName, u"kept");
  }
  auto w = Connected();
  ChooseTables(*w, {"[T]"});
  Next(*w);
  w->unicode = 1;
  w->columnAliases = u"a";
  w->button(QWizard::CancelButton)->click();
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(S().IsConnected(), 0);
  EXPECT_TRUE(w->sourceName.empty());
  EXPECT_TRUE(w->tables.empty());
  // The texts the rule does not name keep their values.
  EXPECT_EQ(w->unicode, 1);
  EXPECT_EQ(w->columnAliases, u"a");

  // Through the entry point: 0 and two empty buffers.
  wiztest::WhenShown shown([](Sheet& s) {
    wiztest::Select(s.dsourcePage->List(), {QStringLiteral("dsbwiz")});
    s.dsourcePage->ConnectButton()->click();
    s.reject();
  });
  DBIF_CHAR alias[32] = u"a", source[32] = u"b";
  EXPECT_EQ(DbIf_ConnectionWizard(h_, alias, 32, source, 32), 0);
  EXPECT_TRUE(shown.ran);
  EXPECT_EQ(alias[0], u'\0');
  EXPECT_EQ(source[0], u'\0');
  EXPECT_EQ(DbIf_CloseSource(h_), 0);
}

struct HelpCalls {
  std::vector<std::string> topics;
  static void Record(void* context, const char* topic) { static_cast<HelpCalls*>(context)->topics.emplace_back(topic); }
};

TEST_F(DsWizard, F1GivesEachPagesTopicToTheHelpCallbackAndNothingWithoutOne) {
  HelpCalls calls;
  wiztest::WhenShown shown([&](Sheet& w) {
    auto f1 = [&] {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
      QApplication::sendEvent(w.currentPage(), &press);
    };
    f1();
    wiztest::Select(w.dsourcePage->List(), {QStringLiteral("dsbwiz")});
    w.dsourcePage->ConnectButton()->click();
    f1();
    ChooseTables(w, {"[T]"});
    Next(w);
    f1();
    ChooseColumns(w, {"[T].[A]"});
    Next(w);
    f1();
    // From the wizard's own buttons too.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(&w, &press);
  });
  DBIF_CHAR alias[32] = {}, source[32] = {};
  EXPECT_EQ(DbIf_ConnectionWizardEx(h_, alias, 32, source, 32, &HelpCalls::Record, &calls), 0);
  EXPECT_EQ(calls.topics, (std::vector<std::string>{"DsBridge_DataSource", "DsBridge_Tables", "DsBridge_Columns",
                                                    "DsBridge_SaveDataSource", "DsBridge_SaveDataSource"}));
  // Without a callback nothing is sent (and the plain wizard has none).
  EXPECT_FALSE(S().help);
  auto w = Shown();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QApplication::sendEvent(w->currentPage(), &press);
  EXPECT_TRUE(press.isAccepted());
  EXPECT_EQ(calls.topics.size(), 5u);
}

TEST_F(DsWizard, ColumnsMoveWithTheirEntriesAndADeselectedTablesColumnsAreGone) {
  auto w = Connected();
  ChooseTables(*w, {"[T]", "[U]"});
  EXPECT_EQ(wiztest::Texts(w->tablesPage->Chosen()).size(), 2);
  Next(*w);
  EXPECT_EQ(w->tables, u"[T], [U]");
  CUIPP_Columns& c = *w->columnsPage;
  EXPECT_FALSE(Enabled(*w, QWizard::NextButton));
  ChooseColumns(*w, {"[T].[A]", "[T].[B]", "[U].[X]"});
  EXPECT_EQ(wiztest::Texts(c.Chosen()), (QStringList{"[T].[A]", "[T].[B]", "[U].[X]"}));
  EXPECT_TRUE(Enabled(*w, QWizard::NextButton));
  w->columnAliases = u"a,b,x";
  w->columnFormats = u"Ta,Nb,Tx";
  w->customSettings = u",Set,";
  // The middle one up, with 2 decimals; the last one without.
  wiztest::Select(c.Chosen(), {"[T].[B]"});
  EXPECT_TRUE(c.Up()->isEnabled());
  EXPECT_TRUE(c.DecimalsBox()->isVisible());
  c.DecimalsBox()->click();
  EXPECT_TRUE(c.DecimalsEdit()->isVisible());
  c.DecimalsEdit()->setText(QStringLiteral("2"));
  c.Up()->click();
  EXPECT_EQ(wiztest::Texts(c.Chosen()), (QStringList{"[T].[B]", "[T].[A]", "[U].[X]"}));
  EXPECT_FALSE(c.Up()->isEnabled());
  EXPECT_EQ(w->columnAliases, u"b,a,x");
  EXPECT_EQ(w->columnFormats, u"Nb,Ta,Tx");
  EXPECT_EQ(w->customSettings, u"Set,,");
  wiztest::Select(c.Chosen(), {"[T].[A]"});
  EXPECT_FALSE(c.DecimalsBox()->isChecked());
  wiztest::Select(c.Chosen(), {"[T].[B]"});
  EXPECT_TRUE(c.DecimalsBox()->isChecked());
  EXPECT_EQ(c.DecimalsEdit()->text(), QStringLiteral("2"));
  Next(*w);
  ASSERT_EQ(w->currentId(), Sheet::kEmploy);
  EXPECT_EQ(w->selectList, u"[T].[B], [T].[A], [U].[X]");
  EXPECT_EQ(w->decimals, u"2,-1,-1");
  EXPECT_EQ(w->filterColumns, u"[T].[C], [T].[D], [U].[Y], [T].[B], [T].[A], [U].[X]");
  // U deselected: its columns are gone on the next visit.
  Back(*w);
  Back(*w);
  ASSERT_EQ(w->currentId(), Sheet::kTables);
  EXPECT_EQ(wiztest::Texts(w->tablesPage->Chosen()).size(), 2);
  wiztest::Select(w->tablesPage->Chosen(), {"[U]"}, true);
  w->tablesPage->MoveLeft()->click();
  Next(*w);
  EXPECT_EQ(wiztest::Texts(c.Chosen()), (QStringList{"[T].[B]", "[T].[A]"}));
  EXPECT_FALSE(wiztest::Texts(c.Available()).contains(QStringLiteral("[U].[Y]")));
}

TEST_F(DsWizard, FinishSavesUnderTheNameAndAStoredNameInAnotherCaseAddsNoEntry) {
  WriteAlias(u"Stock");
  auto w = Connected();
  ChooseTables(*w, {"[T]"});
  Next(*w);
  ChooseColumns(*w, {"[T].[A]", "[T].[B]"});
  Next(*w);
  CUIPP_Employ& e = *w->employPage;
  EXPECT_EQ(wiztest::Texts(e.AliasList()), (QStringList{"Stock"}));
  EXPECT_TRUE(e.NewFolderButton()->isVisible());
  EXPECT_TRUE(Enabled(*w, QWizard::BackButton));
  EXPECT_FALSE(Enabled(*w, QWizard::FinishButton));
  // An empty name keeps the wizard open.
  w->done(QDialog::Accepted);
  EXPECT_TRUE(w->isVisible());
  // A double click on a stored alias takes its name.
  QListWidgetItem* stock = e.AliasList()->item(0);
  emit e.AliasList()->itemDoubleClicked(stock);
  EXPECT_EQ(e.NameEdit()->text(), QStringLiteral("Stock"));
  e.NameEdit()->setText(QStringLiteral("STOCK"));
  EXPECT_TRUE(Enabled(*w, QWizard::FinishButton));
  EXPECT_EQ(e.Save(), 1);
  EXPECT_EQ(wiztest::Texts(e.AliasList()), (QStringList{"Stock"}));
  EXPECT_TRUE(e.NameEdit()->text().isEmpty());
  const std::string ini = test::ConfigParser(folder_ / "dsbridge.ini");
  EXPECT_EQ(ini.find("[STOCK]"), std::string::npos) << ini;
  EXPECT_EQ(ini.find("[Stock]"), 0u) << ini;
  EXPECT_NE(ini.find("Columns='[T].[A], [T].[B]'"), std::string::npos) << ini;
  e.NameEdit()->setText(QStringLiteral("Fresh"));
  w->button(QWizard::FinishButton)->click();
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(w->aliasName, u"Fresh");
  EXPECT_EQ(S().IsConnected(), 0);
  EXPECT_NE(test::ConfigParser(folder_ / "dsbridge.ini").find("[Fresh]"), std::string::npos);
}

TEST_F(DsWizard, WithTheWorkingFolderLockTheFolderCannotBeChanged) {
  ASSERT_EQ(DbIf_DisableSetWorkingDirectory(h_, 1), 1);
  auto w = Connected();
  ChooseTables(*w, {"[T]"});
  Next(*w);
  ChooseColumns(*w, {"[T].[A]"});
  Next(*w);
  EXPECT_FALSE(w->employPage->NewFolderButton()->isVisible());
  EXPECT_FALSE(w->employPage->LocateButton()->isVisible());
  EXPECT_FALSE(w->employPage->FolderEdit()->isEnabled());
}

TEST_F(DsWizard, TheAliasWizardRestoresAStoredAliasAndSavesBackUnderItsName) {
  WriteAlias(u"Stock");
  wiztest::WhenShown shown([&](Sheet& w) {
    ASSERT_EQ(w.currentId(), Sheet::kTables);
    EXPECT_EQ(wiztest::Texts(w.tablesPage->Chosen()), (QStringList{"[U]", "[T]"}));
    EXPECT_TRUE(Enabled(w, QWizard::NextButton));
    EXPECT_FALSE(Enabled(w, QWizard::BackButton));
    Next(w);
    CUIPP_Columns& c = *w.columnsPage;
    EXPECT_EQ(wiztest::Texts(c.Chosen()), (QStringList{"[T].[C]", "[T].[A]", "[U].[X]"}));
    wiztest::Select(c.Chosen(), {"[T].[C]"});
    EXPECT_TRUE(c.DecimalsBox()->isChecked());
    EXPECT_EQ(c.DecimalsEdit()->text(), QStringLiteral("2"));
    Next(w);
    EXPECT_EQ(w.decimals, u"2,-1,-1");
    EXPECT_EQ(w.employPage->NameEdit()->text(), QStringLiteral("Stock"));
    EXPECT_EQ(w.employPage->AliasList()->currentItem()->text(), QStringLiteral("Stock"));
    w.button(QWizard::FinishButton)->click();
  });
  DBIF_CHAR alias[32] = u"Stock", source[32] = {};
  EXPECT_EQ(DbIf_AliasWizard(h_, alias, 32, source, 32), 1);
  EXPECT_TRUE(shown.ran);
  EXPECT_EQ(std::u16string(alias), u"Stock");
  EXPECT_EQ(std::u16string(source), u"dsbwiz");
  const std::string ini = test::ConfigParser(folder_ / "dsbridge.ini");
  EXPECT_NE(ini.find("NoDecimals='2,-1,-1'"), std::string::npos) << ini;
  EXPECT_NE(ini.find("ColumnAliases='Colour,Name,'"), std::string::npos) << ini;
  EXPECT_NE(ini.find("ColumnFormats=',,N'"), std::string::npos) << ini;
}

TEST_F(DsWizard, TheAliasWizardWithAnEmptyNameStartsAtTheTablesPage) {
  auto w = Shown(Sheet::kAliasMode, u"");
  EXPECT_EQ(w->currentId(), Sheet::kTables);
  EXPECT_EQ(w->dsourcePage, nullptr);
  EXPECT_FALSE(Enabled(*w, QWizard::NextButton));
  EXPECT_TRUE(w->sourceName.empty());
}

TEST_F(DsWizard, TheTextHelpersReadBracketedItems) {
  std::u16string out;
  EXPECT_TRUE(Sheet::GetBracketedItem(u"[a], [b c] ,[d]", 2, out));
  EXPECT_EQ(out, u"[b c]");
  EXPECT_FALSE(Sheet::GetBracketedItem(u"[a]", 2, out));
  EXPECT_FALSE(Sheet::GetBracketedItem(u"", 1, out));
  EXPECT_TRUE(Sheet::GetQualifiedColumn(u"[T].[A], [U].[X]", 2, out));
  EXPECT_EQ(out, u"[U].[X]");
  EXPECT_EQ(Sheet::TrimBlanks(u"  a b  ", true, false), u"a b  ");
  EXPECT_EQ(Sheet::TrimBlanks(u"  a b  ", true, true), u"a b");
}

}  // namespace
}  // namespace dsbridge
