// The wizard's second page on a real SQLite file through the SQLite ODBC driver: stored
// queries, table types, the columns kept on commit, the query prefill and the rules of the
// column list and of sheet names on their own.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>

#include "modules/dblink/services/DbLinkTexts.h"
#include "modules/dblink/settings/ConnectionSettings.h"
#include "modules/dblink/ui/ConnectionWizard.h"
#include "modules/dblink/ui/DbSelectPage.h"
#include "modules/dblink/ui/FormatViewDialog.h"
#include "modules/dblink/ui/TableColumnsPage.h"
#include "modules/dblink/ui/WizardConnection.h"
#include "modules/dblink/ui/tests/DialogTestEnv.h"
#include "modules/dblink/ui/tests/WizardTestUtil.h"
#include "testsupport/TempFolder.h"
#include "testsupport/db/ConnectionFile.h"
#include "ui/list/MyListCtrl.h"

namespace {

namespace fs = std::filesystem;
namespace tdb = testsupport::db;
using dialogtest::ModalSteps;
using dialogtest::On;
using Main = std::map<std::string, std::string>;

// Names are cut down from UTF-16 one unit at a time, so this is only for the ASCII column names
// used in these tests.
std::vector<std::string> DefNames(const ColumnDefList& defs) {
  std::vector<std::string> out;
  for (const auto& d : defs) out.push_back(std::string(d->Name.begin(), d->Name.end()));
  return out;
}

// A wizard on a SQLite file with the tables items (A to E) and other, and the view cheap,
// moved on to its second page.
// The file's folder comes first, so that the file exists before the wizard opens it.
struct FileFolder {
  testsupport::TempFolder files;
};

// The folder is a base rather than a member because bases are built before members, in the order
// written. As a member it would not exist yet when the constructor passes its path to WizardOn. On
// the way out the wizard goes first and the folder after it.
struct SecondPage : FileFolder, wizardtest::WizardOn {
  // Runs while the arguments for WizardOn are being made, so the tables are in the file before the
  // wizard sees it. It sets the kind and file name itself, over anything the test gave. EXPECT is
  // used because ASSERT cannot leave a function that returns a value.
  static Main WithFile(Main main, const fs::path& db) {
    int status = 0;
    testsupport::RunCommand("sqlite3 " + testsupport::ShellQuote(db.string()) +
                                " 'CREATE TABLE items(A TEXT, B TEXT, C INTEGER, D REAL, E TEXT);"
                                " CREATE TABLE other(x TEXT); CREATE VIEW cheap AS SELECT A, B FROM items;'",
                            &status);
    EXPECT_EQ(status, 0);
    main["DatabaseType"] = "16";
    main["Filename"] = db.string();
    return main;
  }
  SecondPage(Main main, const std::vector<std::string>& columns = {})
      : WizardOn(WithFile(std::move(main), files / "shop.db"), Columns(columns)) {
    // Going on from the first page connects to the file for real. Without the driver the wizard
    // would stay on the first page, and the check below would say so.
    wizard->next();
    EXPECT_EQ(wizard->currentId(), dblink::CDbLink_Wizard::kTablePage);
  }
  static std::vector<tdb::ConnectionColumn> Columns(const std::vector<std::string>& names) {
    std::vector<tdb::ConnectionColumn> out;
    for (const auto& n : names) out.push_back({n, "", "", ""});
    return out;
  }
  dblink::CDlg_DbTableColumns* TablePage() const { return wizard->TablePage(); }
  // Gives the chosen columns as one text, such as "B,D", so that a test can compare both the
  // choice and its order.
  QString Chosen() const { return wizardtest::ChosenColumns(*wizard).join(","); }
};

TEST(WizardTables, StoredQueryOpensInQueryModeWithTheTableControlsHidden) {
  SecondPage p(Main{{"SelectQuery", "SELECT A, B FROM items"}, {"Tables", "items"}});
  EXPECT_TRUE(p.TablePage()->QueryModeBox()->isChecked());
  EXPECT_EQ(p.TablePage()->QueryEdit()->toPlainText(), "SELECT A, B FROM items");
  EXPECT_FALSE(p.TablePage()->QueryEdit()->isHidden());
  for (QWidget* w : {static_cast<QWidget*>(p.TablePage()->TableList()), static_cast<QWidget*>(p.TablePage()->ColumnList()),
                     static_cast<QWidget*>(p.TablePage()->TableTypeChoice()), static_cast<QWidget*>(p.TablePage()->SelectAllBox())})
    EXPECT_TRUE(w->isHidden());
  EXPECT_TRUE(p.FinishEnabled());
  // This is the last page, so it ends with Finish, and Next is hidden rather than disabled.
  EXPECT_TRUE(p.wizard->button(QWizard::NextButton)->isHidden());
  EXPECT_TRUE(p.wizard->button(QWizard::BackButton)->isEnabled());
  // An empty query keeps Finish disabled.
  p.TablePage()->QueryEdit()->clear();
  EXPECT_FALSE(p.FinishEnabled());
  p.TablePage()->QueryEdit()->setPlainText("SELECT C FROM items");
  EXPECT_TRUE(p.FinishEnabled());
  // Finish commits the query, and the columns are those of its result.
  p.wizard->button(QWizard::FinishButton)->click();
  EXPECT_EQ(p.Settings().SelectQuery, u"SELECT C FROM items");
  // A query and a table exclude each other: committing the query empties the table name, although
  // "items" was stored with it.
  EXPECT_TRUE(p.Settings().Tables.empty());
  EXPECT_EQ(DefNames(p.Settings().columns), (std::vector<std::string>{"C"}));
}

TEST(WizardTables, AStoredTableAndItsColumnsAreChosenAgain) {
  // The stored name is in brackets and the listed one is not, yet they must match. Otherwise the
  // first table, "cheap", would be chosen and not "items".
  SecondPage p(Main{{"Tables", "[items]"}}, {"B", "D"});
  EXPECT_EQ(wizardtest::TableNames(*p.wizard), (QStringList{"cheap", "items", "other"}));
  EXPECT_EQ(p.TablePage()->TableList()->selectedItems().front()->text(), "items");
  EXPECT_EQ(p.Chosen(), "B,D");
  EXPECT_FALSE(p.TablePage()->SelectAllBox()->isChecked());
  EXPECT_TRUE(p.FinishEnabled());
  // No column chosen: no Finish.
  wizardtest::ChooseColumns(*p.wizard, {});
  EXPECT_FALSE(p.FinishEnabled());
}

// When the stored table is not there, its stored columns count for nothing. The first name in the
// list is the view "cheap", and both its columns are chosen although only "B" was stored.
TEST(WizardTables, AMissingTableGivesTheFirstWithAllItsColumns) {
  SecondPage p(Main{{"Tables", "gone"}}, {"B"});
  EXPECT_EQ(p.TablePage()->TableList()->selectedItems().front()->text(), "cheap");
  EXPECT_EQ(p.Chosen(), "A,B");
  EXPECT_TRUE(p.TablePage()->SelectAllBox()->isChecked());
}

TEST(WizardTables, ANewTableTypeListsTheKeptTablesColumnsAgainAndChoosesAll) {
  SecondPage p(Main{{"Tables", "items"}}, {"B"});
  EXPECT_EQ(p.Chosen(), "B");
  p.TablePage()->TableTypeChoice()->setCurrentIndex(1);  // tables only
  // The handler is called directly after the index is set. It stores the type, fills the table
  // list again and then the columns of the table that was kept.
  p.TablePage()->OnTableTypeChange();
  EXPECT_EQ(p.Settings().TableType, 1);
  EXPECT_EQ(wizardtest::TableNames(*p.wizard), (QStringList{"items", "other"}));
  // The earlier choice of "B" does not survive a change of type: the same table is listed anew
  // with all five columns chosen.
  EXPECT_EQ(p.Chosen(), "A,B,C,D,E");
  EXPECT_TRUE(p.TablePage()->SelectAllBox()->isChecked());
  p.TablePage()->TableTypeChoice()->setCurrentIndex(2);  // views only: the kept table is not listed
  p.TablePage()->OnTableTypeChange();
  EXPECT_EQ(wizardtest::TableNames(*p.wizard), QStringList{"cheap"});
  // The kept table is no view, so no row is selected. No other table is taken in its place, and
  // Finish is off until the user picks one.
  EXPECT_TRUE(p.TablePage()->TableList()->selectedItems().isEmpty());
  EXPECT_FALSE(p.FinishEnabled());
}

// The stored columns are D and X, but the table has no X, so only D is chosen at first. Adding B
// puts it before D, as in the list. X is dropped on commit, and the beep tells the user that a
// stored column was lost.
TEST(WizardTables, CommitKeepsChosenColumnsInPlaceAndDropsMissingOnesWithABeep) {
  SecondPage p(Main{{"Tables", "items"}}, {"D", "X"});
  EXPECT_EQ(p.Chosen(), "D");
  wizardtest::ChooseColumns(*p.wizard, {"B", "D"});
  // The counter starts only now, so a beep from opening the page would not be counted with the one
  // from the commit.
  dialogtest::BeepCounter beeps;
  EXPECT_TRUE(p.TablePage()->CommitPage());
  EXPECT_EQ(DefNames(p.Settings().columns), (std::vector<std::string>{"B", "D"}));
  EXPECT_EQ(beeps.count, 1);
  EXPECT_EQ(p.Settings().Tables, u"items");
  EXPECT_TRUE(p.Settings().SelectQuery.empty());
}

TEST(WizardTables, QueryModePrefillsFromTheChoiceAndLeavingItAsks) {
  SecondPage p(Main{{"Tables", "items"}}, {"B"});
  struct Case {
    const char* name;
    QStringList columns;
    const char* query;
  } cases[] = {
      {"no column: all", {}, "SELECT * FROM \"items\""},
      {"every column: all", {"A", "B", "C", "D", "E"}, "SELECT * FROM \"items\""},
      {"some columns in list order", {"D", "B"}, "SELECT \"B\", \"D\" FROM \"items\""},
  };
  // The cases share one page. Each ends by answering Yes, which returns the page to table mode, so
  // the next one can choose columns again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wizardtest::ChooseColumns(*p.wizard, c.columns);
    if (c.columns.size() == 5) p.TablePage()->SelectAllBox()->click();
    p.TablePage()->QueryModeBox()->click();
    // No chosen column and all of them both give the star. A part of them is named in list order,
    // whatever order they were chosen in: D then B gives "B", "D".
    EXPECT_EQ(p.TablePage()->QueryEdit()->toPlainText().toStdString(), c.query);
    EXPECT_TRUE(p.TablePage()->TableList()->isHidden());
    EXPECT_TRUE(p.FinishEnabled());
    // The prefilled query runs on the file as it stands.
    int status = 0;
    testsupport::RunCommand("sqlite3 " + testsupport::ShellQuote((p.files / "shop.db").string()) + " " +
                                testsupport::ShellQuote(c.query),
                            &status);
    EXPECT_EQ(status, 0);
    // Leaving query mode asks; No (the default) keeps the mode and the query.
    QString asked;
    {
      // The click would turn the box off, so after No it must be on again with the query
      // untouched. This step lives in its own block and is gone before the one that answers Yes is
      // set up.
      ModalSteps no({On<QMessageBox>([&](QMessageBox* box) {
        asked = box->text();
        box->done(QMessageBox::No);
      })});
      p.TablePage()->QueryModeBox()->click();
    }
    EXPECT_FALSE(asked.isEmpty());
    EXPECT_TRUE(p.TablePage()->QueryModeBox()->isChecked());
    EXPECT_EQ(p.TablePage()->QueryEdit()->toPlainText().toStdString(), c.query);
    ModalSteps yes({On<QMessageBox>([](QMessageBox* box) { box->done(QMessageBox::Yes); })});
    p.TablePage()->QueryModeBox()->click();
    EXPECT_FALSE(p.TablePage()->QueryModeBox()->isChecked());
    EXPECT_FALSE(p.TablePage()->ColumnList()->isHidden());
  }
}

TEST(WizardTables, RightClickShowsTheColumnsProperties) {
  SecondPage p(Main{{"Tables", "items"}}, {"B"});
  ui::CMyListCtrl* props = p.TablePage()->PropertyList();
  EXPECT_TRUE(props->isHidden());
  // The index counts from 0, so 2 is the third column, C. Only "B" is chosen, which shows that
  // properties do not depend on the choice. Each property is a row with its label first and its
  // value second.
  p.TablePage()->ShowFieldProperties(2);  // C INTEGER
  EXPECT_FALSE(props->isHidden());
  ASSERT_GE(props->GetItemCount(), 2);
  EXPECT_EQ(props->GetItemText(0, 0).toStdU16String(), dialogtest::Text(*p.session, dblinktext::IDS_NAME));
  EXPECT_EQ(props->GetItemText(0, 1), "C");
}

TEST(WizardTables, SettingsCommitFirstAndOpenTheFormatAndViewDialog) {
  SecondPage p(Main{{"Tables", "other"}});
  wizardtest::ChooseColumns(*p.wizard, {"x"});
  // Starts at -1, a value no column count can have, so a dialog that never opened is not mistaken
  // for one that found no columns.
  int shownColumns = -1;
  ModalSteps steps({On<dblink::FormatViewDialog>([&](dblink::FormatViewDialog* d) {
    // The count is read while the dialog is open. One column at that moment means the choice was
    // stored before the dialog appeared, not after it closed.
    shownColumns = static_cast<int>(p.Settings().columns.size());
    d->reject();
  })});
  p.TablePage()->SettingsButton()->click();
  EXPECT_EQ(steps.Ran(), 1u);
  EXPECT_EQ(shownColumns, 1);
  EXPECT_EQ(p.Settings().Tables, u"other");
}

// The apostrophes go only when they enclose the name, so the one inside "O'Brien" stays. A single
// apostrophe and an empty name both give an empty name.
TEST(WizardTableRules, SheetNamesInApostrophesAreStoredWithoutThem) {
  const struct {
    const char16_t* listed;
    const char16_t* stored;
  } cases[] = {{u"'Sheet1$'", u"Sheet1$"}, {u"Sheet1$", u"Sheet1$"}, {u"'My Sheet$'", u"My Sheet$"},
               {u"'", u""},                {u"", u""},               {u"O'Brien", u"O'Brien"}};
  for (const auto& c : cases) EXPECT_EQ(dblink::StoredTableName(c.listed), c.stored);
}

// Stored columns keep their own order, and a new one goes right after the nearest chosen column
// above it in the list. With C, A stored and A, B, C all chosen, B follows A, giving C, A, B. With
// none above, it goes to the front, as B does before D. Only a stored column that is not listed at
// all counts as missing; one that is listed but not chosen just goes.
TEST(WizardTableRules, ChosenColumnsKeepTheirPlaceAndSettings) {
  struct Case {
    const char* name;
    std::vector<std::string> stored;
    std::vector<std::string> listed;
    std::string chosen;  // one letter per chosen column
    std::vector<std::string> expected;
    int missing;
  } cases[] = {
      {"missing X goes, B before D", {"D", "X"}, {"A", "B", "C", "D", "E"}, "BD", {"B", "D"}, 1},
      {"new after the chosen one above", {"B"}, {"A", "B", "C"}, "BC", {"B", "C"}, 0},
      {"kept order wins over list order", {"C", "A"}, {"A", "B", "C"}, "ABC", {"C", "A", "B"}, 0},
      {"unchosen ones go without a beep", {"A", "B"}, {"A", "B"}, "B", {"B"}, 0},
      {"an empty list takes them in order", {}, {"A", "B", "C"}, "AC", {"A", "C"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ColumnDefList defs;
    for (const auto& n : c.stored) {
      auto d = std::make_unique<Cls_ColumnDef>();
      d->Name = std::u16string(n.begin(), n.end());
      // The alias marks the stored definitions. Any column that still has one afterwards is the
      // old object with its settings, not a new one with the same name.
      d->Alias = u"alias of " + d->Name;
      defs.push_back(std::move(d));
    }
    std::vector<dblink::ListedColumn> listed;
    for (const auto& n : c.listed)
      listed.push_back({std::u16string(n.begin(), n.end()), c.chosen.find(n) != std::string::npos, 8});
    // The function gives the format for a column's type. All listed columns here have type 8, so
    // each new one must get "N", while a kept one stays with its empty format.
    int missing = dblink::StoreChosenColumns(defs, listed, [](int type) { return type == 8 ? u"N" : u""; });
    EXPECT_EQ(DefNames(defs), c.expected);
    EXPECT_EQ(missing, c.missing);
    for (const auto& d : defs) {
      const bool kept = std::find(c.stored.begin(), c.stored.end(), std::string(d->Name.begin(), d->Name.end())) !=
                        c.stored.end();
      // Kept and new columns are told apart by the stored names: a kept one still has its alias
      // and no format, a new one has no alias, the format "N" and -1 for its decimals.
      EXPECT_EQ(d->Alias.empty(), !kept);
      EXPECT_EQ(d->Format, kept ? u"" : u"N");
      if (!kept) EXPECT_EQ(d->NoDecimals, -1);
    }
  }
}

}  // namespace
