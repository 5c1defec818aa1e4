// The data source wizard on SQLite data sources: the sheet's button and Cancel rules, help
// topics, the tables and columns pages, and saving on the employ page, in the connection
// wizard and in the alias wizard on a stored alias. The wizard is shown without a modal
// loop where a test drives it step by step; the entry points run it modally.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QRadioButton>
#include <QLabel>
#include <QTreeWidget>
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
#include "modules/dsbridge/ui/ColumnPropertyPage.h"
#include "modules/dsbridge/ui/ColumnsPage.h"
#include "engine/core/dbtext/ColumnFormat.h"
#include "modules/dsbridge/ui/DSSelection.h"
#include "modules/dsbridge/ui/DSourcePage.h"
#include "modules/dsbridge/ui/EmployPage.h"
#include "modules/dsbridge/ui/FilterLines.h"
#include "modules/dsbridge/ui/FilterPage.h"
#include "modules/dsbridge/ui/PreviewPage.h"
#include "modules/dsbridge/ui/TablesPage.h"
#include "platform/process/UserOdbcIni.h"
#include "testsupport/RecordingLauncher.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/TextConvert.h"
#include "testsupport/TestPaths.h"
#include "testsupport/db/OdbcTestConfig.h"

namespace dsbridge {
namespace {

namespace tdb = testsupport::db;
using testsupport::text::U16;
using testsupport::text::U8;
using Sheet = CUIDSPropSheet;

// Drives the wizard and its dialogs the way a user would: helpers select list entries and click
// the real buttons, then tests read the public result fields, the widgets and the saved ini text.
// The path runs from data source to tables, columns, an optional filter page, preview, column
// properties and the employ page, and Connected and AtFilter carry a test part of that way. A test
// has its own session and working folder, while the SQLite database and the dsbwiz data source are
// shared. Modal entry points block, so a WhenShown or WhenShownDialog object must be set up before
// the call it drives.
class DsWizard : public ::testing::Test {
 protected:
  // One database and data source for the whole program: the driver manager keeps the
  // data source file it read once.
  static void SetUpTestSuite() {
    // The application object has to exist before a test builds its first widget; Qt aborts on a
    // widget without one.
    wiztest::EnsureApp();
    tdb::UseTestOdbcConfig();
    // GoogleTest runs this once for each suite, and a derived fixture inherits it. The second
    // suite therefore returns here and goes on with the database and data source of the first.
    if (dbFolder_) return;
    dbFolder_ = std::make_unique<testsupport::TempFolder>();
    db_ = *dbFolder_ / "shop.db";
    int status = 0;
    // Tests depend on these exact rows. P has 150 rows, more than the preview lists, with a NULL
    // in row 1 and 'a###b' in row 2. N holds one name in two spellings, a name with a quote and a
    // NULL. E begins with an empty string, and F has a REAL to format. Changing a row changes
    // expected counts and cells further down.
    const std::string out = testsupport::RunCommand(
        "sqlite3 " + testsupport::ShellQuote(db_.string()) + " " +
            testsupport::ShellQuote("CREATE TABLE T(A VARCHAR(20), B INTEGER, C VARCHAR(20), D INTEGER);"
                                    "INSERT INTO T VALUES('x', 6, 'z', 1); INSERT INTO T VALUES('w', 9, 'q', 2);"
                                    "CREATE TABLE U(X INTEGER, Y VARCHAR(10));"
                                    "CREATE TABLE P(id INTEGER, v VARCHAR(20));"
                                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150)"
                                    " INSERT INTO P SELECT i, CASE i WHEN 1 THEN NULL WHEN 2 THEN 'a###b' ELSE 'v' || i END"
                                    " FROM n;"
                                    "CREATE TABLE N(name VARCHAR(20), k INTEGER);"
                                    "INSERT INTO N VALUES('Smith', 1); INSERT INTO N VALUES('SMITH', 2);"
                                    "INSERT INTO N VALUES('O''Brien', 3); INSERT INTO N VALUES(NULL, 4);"
                                    "CREATE TABLE E(name VARCHAR(20)); INSERT INTO E VALUES(''); INSERT INTO E VALUES('x');"
                                    "CREATE TABLE F(x REAL, name VARCHAR(20), k INTEGER);"
                                    "INSERT INTO F VALUES(3.14159, 'first', 1); INSERT INTO F VALUES(2.5, 'second', 2);"),
        &status);
    // A fatal assertion returns from this function, so dsbwiz is not registered on a database that
    // could not be created.
    ASSERT_EQ(status, 0) << out;
    tdb::AddDataSource("dsbwiz", {{"Driver", tdb::kSqliteDriver}, {"Database", db_.string()}});
  }
  // The working directory is this test's own folder, and it is where dsbridge.ini is written and
  // read. An alias stored by one test is therefore not seen by another.
  void SetUp() override {
    h_ = DbIf_OpenSession();
    ASSERT_NE(h_, nullptr);
    ASSERT_EQ(DbIf_SetWorkingDirectory(h_, Folder().c_str()), 1);
  }
  // Wizards are locals of the test body, so they are destroyed before this closes the session they
  // were built on. The close must succeed even where a test leaves its source connected.
  void TearDown() override { EXPECT_EQ(DbIf_CloseSession(h_), 1); }

  std::u16string Folder() const { return U16(folder_.path().string()); }
  // The lookup result is dereferenced unchecked, so this is for use only between a successful
  // SetUp and TearDown.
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
    // A fatal ASSERT needs a function returning void. Here a failed connection is only recorded,
    // and the wizard is returned still on its first page.
    EXPECT_EQ(w->currentId(), Sheet::kTables);
    return w;
  }
  static void ChooseTables(Sheet& w, const QStringList& names) {
    wiztest::Select(w.tablesPage->Available(), names, true);
    w.tablesPage->MoveRight()->click();
  }
  // The order of the names does not set the order of the chosen columns: they arrive in the order
  // of the available list. Naming x, name, k of table F gives k, name, x.
  static void ChooseColumns(Sheet& w, const QStringList& names) {
    wiztest::Select(w.columnsPage->Available(), names);
    w.columnsPage->MoveRight()->click();
  }
  // Connected, the table and columns chosen, on to the filter page (advanced) or the preview.
  std::unique_ptr<Sheet> AtFilter(const QString& table, const QStringList& columns, bool advanced = true) {
    auto w = Connected();
    ChooseTables(*w, {table});
    Next(*w);
    ChooseColumns(*w, columns);
    // The box is set before Next because that click is where the wizard picks the following page.
    w->columnsPage->AdvancedFilterBox()->setChecked(advanced);
    Next(*w);
    return w;
  }
  // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the signal
  // is sent by hand to reach the page's handler. A text that is not in the list gives index -1,
  // which clears the selection.
  static void Choose(QComboBox* combo, const QString& text) {
    combo->setCurrentIndex(combo->findText(text));
    emit combo->activated(combo->currentIndex());
  }
  static QStringList Items(const QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
    return out;
  }
  // Clicking a disabled button does nothing in Qt. If a page is incomplete, the wizard stays where
  // it is and the failure shows up at the next check of the page or its contents.
  static void Next(Sheet& w) { w.button(QWizard::NextButton)->click(); }
  static void Back(Sheet& w) { w.button(QWizard::BackButton)->click(); }
  static bool Enabled(Sheet& w, QWizard::WizardButton b) { return w.button(b)->isEnabled(); }

  // Stores an alias whose lists run parallel by position to its three columns: [T].[C] has 2
  // decimals and the alias Colour, [T].[A] the alias Name, [U].[X] the format N. Table U stands
  // before T so that a restored order can be told from a sorted one. A failed write ends only this
  // helper, not the calling test.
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

  // Kept for the whole program (the suites that derive from this one share it).
  static inline std::unique_ptr<testsupport::TempFolder> dbFolder_;
  static inline std::filesystem::path db_;
  // GoogleTest builds a new fixture object for each test, so this folder is new each time, unlike
  // the static one above.
  testsupport::TempFolder folder_;
  DBIF_SESSION h_ = nullptr;
};

// The first page is complete only once a source has been connected. Next is disabled at the start,
// yet enabled when Back returns here from the tables page.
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
  // No mouse event is involved: the item is made current and the list's own signal is emitted,
  // which runs the same handler as a real double click.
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

// What Cancel does depends on whether a source is open. Without one the result fields keep their
// values; with one the source is closed and the source name and tables are emptied.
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
  // Both fields get values other than their defaults, so the checks after Cancel would notice if
  // they were reset.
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
  // Both buffers start with text. Finding them empty afterwards proves that the call wrote to
  // them.
  DBIF_CHAR alias[32] = u"a", source[32] = u"b";
  EXPECT_EQ(DbIf_ConnectionWizard(h_, alias, 32, source, 32), 0);
  EXPECT_TRUE(shown.ran);
  EXPECT_EQ(alias[0], u'\0');
  EXPECT_EQ(source[0], u'\0');
  // Cancel has already closed the source, so there is nothing left to close and the result is 0.
  EXPECT_EQ(DbIf_CloseSource(h_), 0);
}

// Collects the topics in the order they arrive. Record is static so that it fits a plain function
// pointer, and the context pointer brings back the object. Each topic is copied into a string, so
// the list does not depend on how long the caller's pointer stays valid.
struct HelpCalls {
  std::vector<std::string> topics;
  static void Record(void* context, const char* topic) { static_cast<HelpCalls*>(context)->topics.emplace_back(topic); }
};

// The wizard is walked through with advanced filtering on, so the filter page is visited too.
// Seven pages give seven topics, and one more F1 on the wizard itself makes eight. The property
// page shares the topic of the columns page, which is why DsBridge_Columns comes twice.
TEST_F(DsWizard, F1GivesEachPagesTopicToTheHelpCallbackAndNothingWithoutOne) {
  HelpCalls calls;
  wiztest::WhenShown shown([&](Sheet& w) {
    // sendEvent delivers the key before it returns, so the topic is recorded before the wizard
    // moves on, and the event can live on the stack.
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
    w.columnsPage->AdvancedFilterBox()->setChecked(true);
    Next(w);
    f1();
    Next(w);
    f1();
    Next(w);
    f1();
    Next(w);
    f1();
    // From the wizard's own buttons too.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // This one goes to the wizard instead of the page. The employ page is current, so its topic is
    // recorded a second time.
    QApplication::sendEvent(&w, &press);
  });
  DBIF_CHAR alias[32] = {}, source[32] = {};
  EXPECT_EQ(DbIf_ConnectionWizardEx(h_, alias, 32, source, 32, &HelpCalls::Record, &calls), 0);
  EXPECT_EQ(calls.topics, (std::vector<std::string>{"DsBridge_DataSource", "DsBridge_Tables", "DsBridge_Columns",
                                                    "DsBridge_Filter", "DsBridge_Preview", "DsBridge_Columns", "DsBridge_SaveDataSource",
                                                    "DsBridge_SaveDataSource"}));
  // Without a callback nothing is sent (and the plain wizard has none).
  EXPECT_FALSE(S().help);
  auto w = Shown();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QApplication::sendEvent(w->currentPage(), &press);
  EXPECT_TRUE(press.isAccepted());
  EXPECT_EQ(calls.topics.size(), 8u);
}

// Aliases, formats, custom settings and decimals are lists parallel to the chosen columns. Moving
// a column must move its entry in each of them, or the settings end up on another column.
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
  // One entry for each chosen column, in the order A, B, X. Moving B up swaps the first two
  // entries, so a,b,x becomes b,a,x and ,Set, becomes Set,, with the third untouched.
  w->columnAliases = u"a,b,x";
  w->columnFormats = u"Ta,Nb,Tx";
  w->customSettings = u",Set,";
  // The middle one up, with 2 decimals; the last one without.
  wiztest::Select(c.Chosen(), {"[T].[B]"});
  EXPECT_TRUE(c.Up()->isEnabled());
  EXPECT_TRUE(c.DecimalsBox()->isVisible());
  c.DecimalsBox()->click();
  EXPECT_TRUE(c.DecimalsEdit()->isVisible());
  // The decimals are typed while B is selected and before it moves. Selecting A and then B again
  // below shows that the 2 went with B and did not stay at the position.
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
  ASSERT_EQ(w->currentId(), Sheet::kPreview);
  Next(*w);
  ASSERT_EQ(w->currentId(), Sheet::kColumnProperty);
  Next(*w);
  ASSERT_EQ(w->currentId(), Sheet::kEmploy);
  EXPECT_EQ(w->selectList, u"[T].[B], [T].[A], [U].[X]");
  // A column without decimals is written as -1, so B with 2 in front of A and X gives 2,-1,-1.
  EXPECT_EQ(w->decimals, u"2,-1,-1");
  // The columns not chosen come first, here C, D and Y, followed by the chosen ones in their
  // chosen order.
  EXPECT_EQ(w->filterColumns, u"[T].[C], [T].[D], [U].[Y], [T].[B], [T].[A], [U].[X]");
  // U deselected: its columns are gone on the next visit.
  for (int i = 0; i < 4; ++i) Back(*w);
  ASSERT_EQ(w->currentId(), Sheet::kTables);
  EXPECT_EQ(wiztest::Texts(w->tablesPage->Chosen()).size(), 2);
  wiztest::Select(w->tablesPage->Chosen(), {"[U]"}, true);
  w->tablesPage->MoveLeft()->click();
  Next(*w);
  EXPECT_EQ(wiztest::Texts(c.Chosen()), (QStringList{"[T].[B]", "[T].[A]"}));
  EXPECT_FALSE(wiztest::Texts(c.Available()).contains(QStringLiteral("[U].[Y]")));
}

// Alias names are matched without regard to case. Saving as STOCK replaces the contents of the
// stored entry but leaves its section name as Stock, and the list does not grow.
TEST_F(DsWizard, FinishSavesUnderTheNameAndAStoredNameInAnotherCaseAddsNoEntry) {
  WriteAlias(u"Stock");
  auto w = Connected();
  ChooseTables(*w, {"[T]"});
  Next(*w);
  ChooseColumns(*w, {"[T].[A]", "[T].[B]"});
  // Three steps: preview, column properties, employ page.
  for (int i = 0; i < 3; ++i) Next(*w);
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
  // Save stores the alias without closing the wizard and empties the name field, so another name
  // can be saved from the same page.
  EXPECT_EQ(e.Save(), 1);
  EXPECT_EQ(wiztest::Texts(e.AliasList()), (QStringList{"Stock"}));
  EXPECT_TRUE(e.NameEdit()->text().isEmpty());
  const std::string ini = test::ConfigParser(folder_ / "dsbridge.ini");
  EXPECT_EQ(ini.find("[STOCK]"), std::string::npos) << ini;
  // Position 0 means that the file still begins with the section as it was first spelled.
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
  // The lock has to come after SetUp, which still sets the working directory, and before the
  // wizard is built.
  ASSERT_EQ(DbIf_DisableSetWorkingDirectory(h_, 1), 1);
  auto w = Connected();
  ChooseTables(*w, {"[T]"});
  Next(*w);
  ChooseColumns(*w, {"[T].[A]"});
  for (int i = 0; i < 3; ++i) Next(*w);
  // A widget on a page that is not showing also reports itself invisible. The test therefore walks
  // to the employ page first, so that these checks say something about the lock.
  EXPECT_FALSE(w->employPage->NewFolderButton()->isVisible());
  EXPECT_FALSE(w->employPage->LocateButton()->isVisible());
  EXPECT_FALSE(w->employPage->FolderEdit()->isEnabled());
}

// Takes a stored alias through the whole alias wizard without changing it. The tables, columns and
// decimals must appear as stored, and the aliases and formats must come back unchanged in the ini
// text.
TEST_F(DsWizard, TheAliasWizardRestoresAStoredAliasAndSavesBackUnderItsName) {
  WriteAlias(u"Stock");
  wiztest::WhenShown shown([&](Sheet& w) {
    // A fatal failure here leaves only the lambda; the checks after the entry point still run.
    ASSERT_EQ(w.currentId(), Sheet::kTables);
    EXPECT_EQ(wiztest::Texts(w.tablesPage->Chosen()), (QStringList{"[U]", "[T]"}));
    EXPECT_TRUE(Enabled(w, QWizard::NextButton));
    // The tables page is the first one in this mode, so there is nothing to go back to.
    EXPECT_FALSE(Enabled(w, QWizard::BackButton));
    Next(w);
    CUIPP_Columns& c = *w.columnsPage;
    EXPECT_EQ(wiztest::Texts(c.Chosen()), (QStringList{"[T].[C]", "[T].[A]", "[U].[X]"}));
    wiztest::Select(c.Chosen(), {"[T].[C]"});
    EXPECT_TRUE(c.DecimalsBox()->isChecked());
    EXPECT_EQ(c.DecimalsEdit()->text(), QStringLiteral("2"));
    Next(w);
    EXPECT_EQ(w.currentId(), Sheet::kPreview);
    Next(w);
    Next(w);
    // The alias was stored with the decimals 2,, and its empty entries have become -1 on the way
    // through the pages. The saved file below has the new form.
    EXPECT_EQ(w.decimals, u"2,-1,-1");
    EXPECT_EQ(w.employPage->NameEdit()->text(), QStringLiteral("Stock"));
    EXPECT_EQ(w.employPage->AliasList()->currentItem()->text(), QStringLiteral("Stock"));
    w.button(QWizard::FinishButton)->click();
  });
  // The alias buffer works both ways: it brings in the name to open and takes the name that was
  // saved. The source buffer starts empty and is filled with the alias's data source.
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

// In alias mode there is no data source page and dsourcePage is null, so code that handles both
// modes must test it before use.
TEST_F(DsWizard, TheAliasWizardWithAnEmptyNameStartsAtTheTablesPage) {
  auto w = Shown(Sheet::kAliasMode, u"");
  EXPECT_EQ(w->currentId(), Sheet::kTables);
  EXPECT_EQ(w->dsourcePage, nullptr);
  EXPECT_FALSE(Enabled(*w, QWizard::NextButton));
  EXPECT_TRUE(w->sourceName.empty());
}

// One filter text with the lines expected from it. A condition is indented by three blanks, while
// connectors and parentheses stand alone without an indent. joined is set only where splitting
// drops something, so that joining cannot give the original back.
struct SplitCase {
  const char16_t* filter;
  std::vector<std::u16string> lines;
  const char16_t* joined;  // null: the filter itself
};

// Works on plain text functions and needs neither a session nor the database. Splitting must know
// quotes and brackets: the OR in [T].[COLOR] and the one inside 'it''s OR not' are no connectors.
TEST(FilterLines, SplitIntoLinesAndJoinBack) {
  const SplitCase cases[] = {
      {u"[T].[A] = 'x' AND ([T].[B] > 5 OR [T].[C] <> 'y')",
       {u"   [T].[A] = 'x'", u"AND", u"(", u"   [T].[B] > 5", u"OR", u"   [T].[C] <> 'y'", u")"}, nullptr},
      // Lower-case words are no connectors.
      {u"[T].[A] = 'x' and [T].[B] = 1 or not [T].[C] = 2", {u"   [T].[A] = 'x' and [T].[B] = 1 or not [T].[C] = 2"},
       nullptr},
      // A connector word inside a name in brackets stays in the condition, which ends before OR.
      {u"[T].[COLOR] = 'red' OR [T].[NOTE] = 'n'", {u"   [T].[COLOR] = 'red'", u"OR", u"   [T].[NOTE] = 'n'"}, nullptr},
      // A doubled quote is part of the value.
      {u"[T].[A] = 'O''Brien' AND [T].[B] = 'it''s OR not'",
       {u"   [T].[A] = 'O''Brien'", u"AND", u"   [T].[B] = 'it''s OR not'"}, nullptr},
      // Capitals that begin no connector, outside a condition, are passed over.
      {u"A N O [T].[A] = 1", {u"   [T].[A] = 1"}, u"[T].[A] = 1"},
      {u"", {}, nullptr},
  };
  for (const SplitCase& c : cases) {
    const std::vector<std::u16string> lines = SplitFilterLines(c.filter);
    EXPECT_EQ(lines, c.lines) << U8(c.filter);
    // Joins the lines that were really produced, not the expected ones, so this checks the full
    // way there and back.
    EXPECT_EQ(JoinFilterLines(lines), c.joined ? c.joined : c.filter) << U8(c.filter);
  }
  // Joining trims blanks and tabs from each line, skips empty lines and puts one blank between the
  // rest.
  EXPECT_EQ(JoinFilterLines({u"  \tAND\t", u"", u"   [T].[A] = 1  "}), u"AND [T].[A] = 1");
  // The first argument decides the quoting. 12 and -9 put the value in single quotes and double a
  // quote inside it, 9 encloses it in number signs, and 4 and 0 leave it as it is. That is how a
  // column name such as [T].[B] passes through unquoted.
  EXPECT_EQ(QuoteFilterValue(12, u"O'Brien"), u"'O''Brien'");
  EXPECT_EQ(QuoteFilterValue(-9, u"x"), u"'x'");
  EXPECT_EQ(QuoteFilterValue(9, u"2024-01-02"), u"#2024-01-02#");
  EXPECT_EQ(QuoteFilterValue(4, u"5"), u"5");
  EXPECT_EQ(QuoteFilterValue(0, u"[T].[B]"), u"[T].[B]");
}

// The typed value O'Brien must become 'O''Brien' in the line, or the quote would end the literal
// early and the statement would not compile.
TEST_F(DsWizard, AQuoteInATestValueMakesValidSqlForCheckSql) {
  auto w = AtFilter("[N]", {"[N].[name]", "[N].[k]"});
  ASSERT_EQ(w->currentId(), Sheet::kFilter);
  CUIPP_Filter& f = *w->filterPage;
  Choose(f.AllColumns(), "[N].[name]");
  EXPECT_TRUE(f.TypeLabel()->text().endsWith(QStringLiteral(" - Column Type")));
  f.TestValue()->setText(QStringLiteral("O'Brien"));
  // Button 6034 builds a line from the column, the comparison and the test value, and appends it
  // to the list.
  f.Button(6034)->click();
  EXPECT_EQ(wiztest::Texts(f.LineList()), (QStringList{"   [N].[name] = 'O''Brien'"}));
  // The message box is modal, so the object that answers it must exist before the click that opens
  // it.
  wiztest::AnswerMessageBox box;
  f.Button(6011)->click();
  EXPECT_EQ(box.caption, QStringLiteral("OK"));
  // One row of N matches, the one stored as O'Brien.
  EXPECT_EQ(box.text, QStringLiteral("Compiling SQL command successful (1 rows fetched)!"));
  EXPECT_EQ(w->filter, u"[N].[name] = 'O''Brien'");
  // A broken condition gets the syntax message.
  f.LineList()->addItem(QStringLiteral("AND AND"));
  wiztest::AnswerMessageBox broken;
  f.Button(6011)->click();
  EXPECT_EQ(broken.caption, QStringLiteral("!!!"));
  EXPECT_TRUE(broken.text.startsWith(QStringLiteral("Syntax error compiling the current SQL command!\n\n")));
}

TEST_F(DsWizard, TheComparisonColumnOffersEachValueOnceAndLeavesEmptyValuesOut) {
  auto w = AtFilter("[N]", {"[N].[name]"});
  CUIPP_Filter& f = *w->filterPage;
  Choose(f.AllColumns(), "[N].[name]");
  Choose(f.CompareColumns(), "[N].[name]");
  EXPECT_TRUE(f.Values()->isEnabled());
  const QStringList values = Items(f.Values());
  // N has four rows. The NULL is left out, and Smith and SMITH count as one value, which leaves
  // two entries. Which of the two spellings stays is not fixed here.
  EXPECT_EQ(values.size(), 2) << values.join(u'|').toStdString();
  EXPECT_TRUE(values.contains(QStringLiteral("O'Brien")));
  EXPECT_EQ(values.filter(QStringLiteral("smith"), Qt::CaseInsensitive).size(), 1);
  // A value picked goes into the test value; a line compares with it.
  Choose(f.Values(), "O'Brien");
  EXPECT_EQ(f.TestValue()->text(), QStringLiteral("O'Brien"));
  // Without a test value or a value, the comparison column itself.
  f.TestValue()->clear();
  // With the test value empty and no value picked, only the comparison column is left for the
  // right-hand side, so its name is used unquoted.
  f.Values()->setCurrentIndex(-1);
  f.Button(6034)->click();
  EXPECT_EQ(wiztest::Texts(f.LineList()), (QStringList{"   [N].[name] = [N].[name]"}));

  // An empty first value is left out like a missing one; the others are still offered.
  auto e = AtFilter("[E]", {"[E].[name]"});
  Choose(e->filterPage->AllColumns(), "[E].[name]");
  Choose(e->filterPage->CompareColumns(), "[E].[name]");
  EXPECT_EQ(Items(e->filterPage->Values()), (QStringList{"x"}));
}

// The selection after a delete decides what the next delete hits. Deleting row 0 of three selects
// the new row 0, deleting row 1 of two selects row 0, and deleting the last line leaves nothing
// selected.
TEST_F(DsWizard, DeleteSelectsTheLineAboveOrTheNewFirstAndNothingOnTheLastLine) {
  auto w = AtFilter("[T]", {"[T].[A]"});
  CUIPP_Filter& f = *w->filterPage;
  QListWidget* lines = f.LineList();
  lines->addItems({"one", "two", "three"});
  lines->setCurrentRow(0);
  f.Button(6008)->click();
  EXPECT_EQ(wiztest::Texts(lines), (QStringList{"two", "three"}));
  EXPECT_EQ(lines->currentRow(), 0);
  EXPECT_TRUE(lines->item(0)->isSelected());
  lines->setCurrentRow(1);
  f.Button(6008)->click();
  EXPECT_EQ(lines->currentRow(), 0);
  f.Button(6008)->click();
  EXPECT_EQ(lines->count(), 0);
  EXPECT_TRUE(lines->selectedItems().isEmpty());
  // Up and down keep the line selected; a line without a value is not made.
  lines->addItems({"a", "b"});
  lines->setCurrentRow(1);
  // Button 6006 moves the line up. The selection follows it from row 1 to row 0, so the button can
  // be clicked again for the same line.
  f.Button(6006)->click();
  EXPECT_EQ(wiztest::Texts(lines), (QStringList{"b", "a"}));
  EXPECT_EQ(lines->currentRow(), 0);
  // Only the column is chosen, with neither a test value nor a comparison column, so no line is
  // added and the count stays at 2.
  Choose(f.AllColumns(), "[T].[A]");
  f.Button(6034)->click();
  EXPECT_EQ(lines->count(), 2);
}

TEST_F(DsWizard, WithoutAdvancedFilteringTheFilterPageIsPassedOverBothWays) {
  auto w = AtFilter("[T]", {"[T].[A]"}, false);
  // Set directly, as the filter page is not visited. Going back and forth past that page must
  // leave the text as it is.
  w->filter = u"[T].[A] = 'x'";
  EXPECT_EQ(w->currentId(), Sheet::kPreview);
  Back(*w);
  EXPECT_EQ(w->currentId(), Sheet::kColumns);
  Next(*w);
  EXPECT_EQ(w->currentId(), Sheet::kPreview);
  EXPECT_EQ(w->filter, u"[T].[A] = 'x'");
}

TEST_F(DsWizard, ThePreviewListsAHundredRowsEachValueInItsOwnCell) {
  auto w = AtFilter("[P]", {"[P].[id]", "[P].[v]"}, false);
  ASSERT_EQ(w->currentId(), Sheet::kPreview);
  CUIPP_PreView& p = *w->previewPage;
  QTreeWidget* rows = p.Rows();
  // P has 150 rows, and the list stops at 100.
  ASSERT_EQ(rows->topLevelItemCount(), 100);
  EXPECT_EQ(rows->headerItem()->text(0), QStringLiteral("ROW"));
  EXPECT_EQ(rows->headerItem()->text(2), QStringLiteral("[P].[v]"));
  EXPECT_EQ(rows->topLevelItem(0)->text(0), QStringLiteral("1"));
  EXPECT_EQ(rows->topLevelItem(99)->text(0), QStringLiteral("100"));
  // The value is NULL in the table and is shown by this placeholder. Column 0 is the row number,
  // so the second chosen column is cell 2.
  EXPECT_EQ(rows->topLevelItem(0)->text(2), QStringLiteral("(empty1)"));
  EXPECT_EQ(rows->topLevelItem(1)->text(2), QStringLiteral("a###b"));
  EXPECT_EQ(rows->topLevelItem(1)->text(1), QStringLiteral("2"));
  EXPECT_EQ(rows->columnCount(), 3);
  EXPECT_EQ(p.RowCount()->text(), QStringLiteral("100 - "));
  EXPECT_TRUE(p.FilterActive()->isHidden());
  // Next without a pick hands the last listed row on.
  Next(*w);
  // sampleRow counts from 0 while the ROW column counts from 1: the last listed row, shown as 100,
  // is 99.
  EXPECT_EQ(w->sampleRow, 99);
  Back(*w);
  // A picked row; a filter of spaces only is no filter.
  rows->setCurrentItem(rows->topLevelItem(4));
  Next(*w);
  EXPECT_EQ(w->sampleRow, 4);
  Back(*w);
  // The preview reads the filter when it is entered. After a direct change to the field, the steps
  // back to the columns page and forward again make it load anew.
  w->filter = u"   ";
  Back(*w);
  Next(*w);
  EXPECT_TRUE(p.FilterActive()->isHidden());
  EXPECT_EQ(rows->topLevelItemCount(), 100);
  // A filter that matches nothing: headers only, and -1.
  w->filter = u"[P].[id] < 0";
  // The ids run from 1 to 150, so this filter matches no row. It still counts as active, and with
  // nothing listed sampleRow becomes -1, which users of the field must be ready for.
  Back(*w);
  Next(*w);
  EXPECT_FALSE(p.FilterActive()->isHidden());
  EXPECT_EQ(rows->topLevelItemCount(), 0);
  Next(*w);
  EXPECT_EQ(w->sampleRow, -1);
}

// Items are counted from 1, blanks around the commas are skipped, and blanks inside the brackets
// are kept. Asking past the last item gives false. In TrimBlanks the first flag trims the start
// and the second the end.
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

namespace dsbridge {
namespace {

// Each block handles one dialog, so its handler is gone before the next call opens another.
// Failure and Cancel both return 0 and empty the buffer.
TEST_F(DsWizard, TheDataSourceSelectionGivesTheNameAsTheDriverManagerGivesIt) {
  DBIF_CHAR name[64] = u"old";
  // OK without a selection: an empty name and failure.
  {
    wiztest::WhenShownDialog shown([](QDialog& d) {
      // Casting to a reference throws if the dialog shown is of another type, so the wrong dialog
      // cannot pass unnoticed.
      auto& s = dynamic_cast<CUIDSSelection&>(d);
      EXPECT_TRUE(wiztest::Texts(s.List()).contains(QStringLiteral("dsbwiz")));
      EXPECT_EQ(s.windowTitle(), QStringLiteral("Data Source"));
      s.List()->clearSelection();
      s.OkButton()->click();
    });
    EXPECT_EQ(DbIf_DataSourceSelection(h_, name, 64), 0);
    EXPECT_TRUE(shown.ran);
    EXPECT_EQ(name[0], u'\0');
  }
  {
    wiztest::WhenShownDialog shown([](QDialog& d) {
      auto& s = dynamic_cast<CUIDSSelection&>(d);
      QListWidgetItem* item = s.List()->findItems(QStringLiteral("dsbwiz"), Qt::MatchExactly).first();
      s.List()->setCurrentItem(item);
      emit s.List()->itemDoubleClicked(item);
    });
    EXPECT_EQ(DbIf_DataSourceSelection(h_, name, 64), 1);
    EXPECT_EQ(std::u16string(name), u"dsbwiz");
  }
  {
    wiztest::WhenShownDialog shown([](QDialog& d) { d.reject(); });
    EXPECT_EQ(DbIf_DataSourceSelection(h_, name, 64), 0);
    // The buffer still held dsbwiz from the block before, so an empty name shows that Cancel
    // cleared it.
    EXPECT_EQ(name[0], u'\0');
  }
  // A null buffer: 1 without a dialog.
  EXPECT_EQ(DbIf_DataSourceSelection(h_, nullptr, 0), 1);
}

}  // namespace
}  // namespace dsbridge

namespace dsbridge {
namespace {

TEST_F(DsWizard, ADataSourceAddedToTheUsersFileIsSelectedWhenTheWizardIsActivatedAgain) {
  // Declared before the button is clicked, so that the launch is recorded. The expected call has a
  // single argument, the path of the user's ODBC file.
  testsupport::RecordingLauncher opener;
  auto w = Shown();
  CUIPP_DSource& ds = *w->dsourcePage;
  wiztest::Select(ds.List(), {QStringLiteral("dsbwiz")});
  ds.OdbcButton()->click();
  const auto calls = opener.WaitForCalls(1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], (std::vector<std::string>{plat::UserOdbcIniPath().string()}));
  // Nothing new: the earlier selection stays.
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(w.get(), &activate);
  EXPECT_EQ(ds.List()->currentItem()->text(), QStringLiteral("dsbwiz"));
  EXPECT_TRUE(ds.List()->currentItem()->isSelected());
  // A data source the user added is selected.
  ds.OdbcButton()->click();
  tdb::AddUserDataSource("dsbnew", {{"Driver", tdb::kSqliteDriver}, {"Database", db_.string()}});
  QApplication::sendEvent(w.get(), &activate);
  ASSERT_NE(ds.List()->currentItem(), nullptr);
  EXPECT_EQ(ds.List()->currentItem()->text(), QStringLiteral("dsbnew"));
  // No selection is made by the test here: Connect works with the one the activation made.
  ds.ConnectButton()->click();
  EXPECT_EQ(w->currentId(), Sheet::kTables);
}

}  // namespace
}  // namespace dsbridge

namespace dsbridge {
namespace {

// Adds a language with known texts to the wizard fixture, so that type names, captions and
// messages on the property page can be compared word for word.
class DsWizardProperties : public DsWizard {
 protected:
  void SetUp() override {
    // The base SetUp opens the session, and S() below needs it.
    DsWizard::SetUp();
    lan_.Write("ENG.LAN", "[LANGUAGE_INFO]\r\nIDS_COUNTRY_NAME=English\r\nIDS_COUNTRY_CODE=44\r\n[ID_AND_TEXT]\r\n"
                          "IDS_NUMBER=\"Number\"\r\nIDS_TEXT=\"Text\"\r\nERROR=\"Error\"\r\n"
                          "IDS_ALIASALREADYEXISTS=\"The alias exists already.\"\r\n"
                          "IDS_OPTIONALREADYDEFINED=\"The option is defined already.\"\r\n");
    // The folder is scanned first, so that the file with country code 44 is known when that code
    // is loaded.
    S().Language().ScanLanguageFiles(U16(lan_.path().string()));
    ASSERT_EQ(S().Language().LoadByCode(44), 1);
  }
  // On the property page with the three columns of F, the preview's first row as sample.
  std::unique_ptr<Sheet> AtProperties() {
    auto w = AtFilter("[F]", {"[F].[x]", "[F].[name]", "[F].[k]"}, false);
    // A row is picked on purpose. Without a pick the last listed row is handed on, which in F
    // would be the second one.
    w->previewPage->Rows()->setCurrentItem(w->previewPage->Rows()->topLevelItem(0));
    Next(*w);
    EXPECT_EQ(w->currentId(), Sheet::kColumnProperty);
    return w;
  }
  // Goes through the cell editor, and StopEdit(1) takes the new text over into the wizard's list.
  // A refused alias opens a message box, so a test that expects one sets up its answer before
  // calling this.
  static void EditAlias(CUIPP_ColumnProperty& p, int row, const QString& alias) {
    ASSERT_TRUE(p.StartEdit(row, CUIPP_ColumnProperty::kAlias));
    p.AliasEditor()->setText(alias);
    p.StopEdit(1);
  }
  // Entry 0 is the extra one in front of the defined settings, so entry 1 is the first setting and
  // 2 the second.
  static void EditSetting(CUIPP_ColumnProperty& p, int row, int entry) {
    ASSERT_TRUE(p.StartEdit(row, CUIPP_ColumnProperty::kSetting));
    p.SettingEditor()->setCurrentIndex(entry);
    p.StopEdit(1);
  }
  testsupport::TempFolder lan_;
};

TEST_F(DsWizardProperties, ANumberFormatShowsTheFormattedSampleAndWithoutSettingsFiveColumns) {
  ovn::dbtext::NumberFormatSettings n;
  n.decimals = 2;
  const std::u16string format = u"N" + ovn::dbtext::BuildNumberFormat(n);
  auto w = Connected();
  // The chosen columns stand in the available list's order: k, name, x.
  w->columnFormats = u",Tx," + format;
  ChooseTables(*w, {"[F]"});
  Next(*w);
  ChooseColumns(*w, {"[F].[x]", "[F].[name]", "[F].[k]"});
  Next(*w);
  w->previewPage->Rows()->setCurrentItem(w->previewPage->Rows()->topLevelItem(0));
  Next(*w);
  CUIPP_ColumnProperty& p = *w->columnPropertyPage;
  CUIPP_ColumnProperty& l = p;
  EXPECT_EQ(p.ColumnCount(), 5);
  EXPECT_EQ(l.ListColumnCount(), 5);
  EXPECT_EQ(p.SettingEditor(), nullptr);
  ASSERT_EQ(l.RowCount(), 3);
  EXPECT_EQ(l.Cell(2, 0), QStringLiteral("F.x"));
  // Only the start of the raw sample is compared, so further digits in the driver's text for a
  // REAL do not matter. The formatted cell beside it must be exactly 3.14.
  EXPECT_TRUE(l.Cell(2, 1).startsWith(QStringLiteral("3.14159"))) << l.Cell(2, 1).toStdString();
  EXPECT_EQ(l.Cell(2, 2), QStringLiteral("3.14"));
  EXPECT_EQ(l.Cell(2, 3), QStringLiteral("Number"));
  EXPECT_EQ(l.Cell(1, 3), QStringLiteral("Text"));
  // k has no format, so its sample is shown as it came and its type cell is empty.
  EXPECT_EQ(l.Cell(0, 2), QStringLiteral("1"));
  EXPECT_TRUE(l.Cell(0, 3).isEmpty());
  // The second row as the sample.
  Back(*w);
  w->previewPage->Rows()->setCurrentItem(w->previewPage->Rows()->topLevelItem(1));
  Next(*w);
  EXPECT_TRUE(l.Cell(2, 1).startsWith(QStringLiteral("2.5")));
  EXPECT_EQ(l.Cell(2, 2), QStringLiteral("2.50"));
}

// Aliases are compared without regard to case, so name collides with Name. The message comes
// first, then the underscore is added, and the list holds Name,name_, with the third entry still
// empty.
TEST_F(DsWizardProperties, ASecondEqualAliasGetsAnUnderscoreAfterTheMessage) {
  auto w = AtProperties();
  CUIPP_ColumnProperty& p = *w->columnPropertyPage;
  EditAlias(p, 0, QStringLiteral("Name"));
  EXPECT_EQ(w->columnAliases, u"Name,,");
  wiztest::AnswerMessageBox box;
  EditAlias(p, 1, QStringLiteral("name"));
  EXPECT_TRUE(box.ran);
  EXPECT_EQ(box.caption, QStringLiteral("Error"));
  EXPECT_EQ(box.text, QStringLiteral("The alias exists already."));
  EXPECT_EQ(p.Cell(1, CUIPP_ColumnProperty::kAlias), QStringLiteral("name_"));
  EXPECT_EQ(w->columnAliases, u"Name,name_,");
  Next(*w);
  EXPECT_EQ(w->currentId(), Sheet::kEmploy);
}

TEST_F(DsWizardProperties, AOneColumnSettingIsRefusedForASecondColumnAFreeOneIsNot) {
  // Each bracket holds a name, a flag and the text shown. Flag 1 allows the setting for one column
  // only, 0 for several. The settings are enabled before the wizard is built, and its property
  // page then has a sixth column and an editor.
  ASSERT_EQ(DbIf_EnableCustomColumnSettings(h_, u"[NoLabels:1:Labels][Note:0:Remark]"), 1);
  auto w = AtProperties();
  CUIPP_ColumnProperty& p = *w->columnPropertyPage;
  EXPECT_EQ(p.ColumnCount(), 6);
  ASSERT_NE(p.SettingEditor(), nullptr);
  EXPECT_EQ(p.SettingEditor()->count(), 3);
  EditSetting(p, 0, 1);
  EXPECT_EQ(p.Cell(0, CUIPP_ColumnProperty::kSetting), QStringLiteral("Labels"));
  {
    wiztest::AnswerMessageBox box;
    // Labels already belongs to row 0, so the second use is refused with the message and the cell
    // in row 2 stays empty.
    EditSetting(p, 2, 1);
    EXPECT_EQ(box.text, QStringLiteral("The option is defined already."));
    EXPECT_TRUE(p.Cell(2, CUIPP_ColumnProperty::kSetting).isEmpty());
  }
  EditSetting(p, 1, 2);
  EditSetting(p, 2, 2);
  EXPECT_EQ(p.Cell(2, CUIPP_ColumnProperty::kSetting), QStringLiteral("Remark"));
  // The cells show Labels and Remark, but the names in front of the flags are what is stored.
  EXPECT_EQ(w->customSettings, u"NoLabels,Note,Note");
}

}  // namespace
}  // namespace dsbridge

namespace dsbridge {
namespace {

TEST_F(DsWizard, CopySqlPutsTheStatementWithTheJoinedLinesOnTheClipboard) {
  auto w = AtFilter("[N]", {"[N].[name]"});
  CUIPP_Filter& f = *w->filterPage;
  // The clipboard gets a known text first, so whatever another test or program left there cannot
  // satisfy the checks.
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  // The filter may use a column that was not chosen for the result, here k. Joining strips the
  // indents and sets one blank between the three lines, and the same text is kept in the wizard's
  // filter field.
  f.LineList()->addItems({"   [N].[k] > 1", "AND", "   [N].[name] = 'O''Brien'"});
  f.Button(6012)->click();
  const QString copied = QGuiApplication::clipboard()->text();
  EXPECT_TRUE(copied.startsWith(QStringLiteral("SELECT "))) << copied.toStdString();
  EXPECT_TRUE(copied.contains(QStringLiteral("'O''Brien'"))) << copied.toStdString();
  EXPECT_EQ(w->filter, u"[N].[k] > 1 AND [N].[name] = 'O''Brien'");
}

}  // namespace
}  // namespace dsbridge
