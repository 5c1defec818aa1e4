// Tables, columns, aliases, languages and data sources put into Qt list, combo and tree
// widgets (offscreen) through the DbIf_ entry points and the session's operations, on
// SQLite through its ODBC driver.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>

#include "modules/dsbridge/alias/AliasFile.h"
#include "modules/dsbridge/entry/DbIf.h"
#include "modules/dsbridge/entry/DbIfCall.h"
#include "modules/dsbridge/source/DBSource.h"
#include "modules/dsbridge/tests/SourceTestUtil.h"
#include "testsupport/TextConvert.h"
#include "testsupport/db/OdbcTestConfig.h"
#include "ui/sink/WidgetSinks.h"

namespace dsbridge {
namespace {

namespace fs = std::filesystem;
namespace tdb = testsupport::db;
using testsupport::text::U16;
using testsupport::text::U8;

void EnsureApp() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char arg0[] = "dsbridge_tests";
  static char* argv[] = {arg0, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  new QApplication(argc, argv);
}

std::vector<std::string> Texts(const QListWidget& w) {
  std::vector<std::string> out;
  for (int i = 0; i < w.count(); ++i) out.push_back(w.item(i)->text().toStdString());
  return out;
}

std::vector<std::string> Texts(const QComboBox& w) {
  std::vector<std::string> out;
  for (int i = 0; i < w.count(); ++i) out.push_back(w.itemText(i).toStdString());
  return out;
}

std::vector<std::string> Texts(const QTreeWidgetItem* parent) {
  std::vector<std::string> out;
  for (int i = 0; i < parent->childCount(); ++i) out.push_back(parent->child(i)->text(0).toStdString());
  return out;
}

using Names = std::vector<std::string>;

class DbIfLists : public ::testing::Test {
 protected:
  void SetUp() override {
    tdb::UseTestOdbcConfig();
    db_ = folder_ / "shop.db";
    int status = 0;
    testsupport::RunCommand("sqlite3 " + testsupport::ShellQuote(db_.string()) + " " +
                                testsupport::ShellQuote("CREATE TABLE A(X INTEGER, Y TEXT); CREATE TABLE B(Z TEXT);"
                                                        "CREATE TABLE C(W TEXT); CREATE TABLE \"a.b\"(V TEXT);"
                                                        "CREATE TABLE \"orders.csv\"(Nr INTEGER, Item TEXT);"),
                            &status);
    ASSERT_EQ(status, 0);
    session_ = DbIf_OpenSession();
    ASSERT_EQ(DbIf_SetWorkingDirectory(session_, U16(folder_.path().string()).c_str()), 1);
    list_ = ui::RegisterListWidget(&listWidget_);
    combo_ = ui::RegisterComboBox(&comboWidget_);
    tree_ = ui::RegisterTreeWidget(&treeWidget_);
  }
  void TearDown() override { DbIf_CloseSession(session_); }

  // The alias "Shop" with the select list and tables, opened; `extra` goes behind the
  // connect string.
  void OpenShop(const std::u16string& columns, const std::u16string& tables, const std::u16string& extra = u"",
                const std::u16string& aliases = u"") {
    AliasDefinition a;
    a.name = u"Shop";
    a.sourceName = u"shop";
    a.connectString = test::SqliteConnect(db_) + extra;
    a.columns = columns;
    a.tables = tables;
    a.columnAliases = aliases;
    ASSERT_EQ(CAliasFile(U16(folder_.path().string())).Write(a), 1);
    char16_t name[300] = u"Shop";
    ASSERT_NE(DbIf_OpenAlias(session_, name, 300), 0);
  }
  CDbIfSession& Session() { return *FindSession(session_); }
  void* Root() { return ui::TreeRootItem(tree_); }

  // Made before the widgets.
  struct App {
    App() { EnsureApp(); }
  } app_;
  testsupport::TempFolder folder_;
  fs::path db_;
  DBIF_SESSION session_ = nullptr;
  QListWidget listWidget_;
  QComboBox comboWidget_;
  QTreeWidget treeWidget_;
  plat::ListSinkHandle list_ = nullptr, combo_ = nullptr, tree_ = nullptr;
};

TEST_F(DbIfLists, ADottedCatalogNameIsShownFromBehindItsDot) {
  OpenShop(u"[A].[X]", u"[A]");
  EXPECT_EQ(DbIf_EnumTables(session_, list_, 1), 5);
  EXPECT_EQ(Texts(listWidget_), (Names{"[A]", "[B]", "[C]", "[b]", "[csv]"}));
  EXPECT_EQ(DbIf_EnumTablesEx(session_, combo_, 0, 7), 5);
  EXPECT_EQ(Texts(comboWidget_), (Names{"[A]", "[B]", "[C]", "[b]", "[csv]"}));
}

TEST_F(DbIfLists, ATextFileSourceKeepsItsFileNamesWhole) {
  OpenShop(u"[orders.csv].[Nr]", u"[orders.csv]", u"DriverId=27;");
  EXPECT_EQ(DbIf_EnumTables(session_, list_, 1), 5);
  EXPECT_EQ(Texts(listWidget_), (Names{"[A]", "[B]", "[C]", "[a.b]", "[orders.csv]"}));
  EXPECT_EQ(DbIf_EnumTablesTC(session_, tree_, Root(), 3, 1), 1);
  EXPECT_EQ(Texts(treeWidget_.invisibleRootItem()), (Names{"[orders.csv]"}));
  EXPECT_EQ(DbIf_EnumColumns(session_, combo_, u"[orders.csv]", 0), 2);
  EXPECT_EQ(Texts(comboWidget_), (Names{"[orders.csv].[Nr]", "[orders.csv].[Item]"}));
  listWidget_.clear();
  EXPECT_EQ(DbIf_EnumTablesColumns(session_, list_, 1), 7);
  EXPECT_EQ(Texts(listWidget_), (Names{"[A].[X]", "[A].[Y]", "[B].[Z]", "[C].[W]", "[a.b].[V]", "[orders.csv].[Nr]",
                                       "[orders.csv].[Item]"}));
}

TEST_F(DbIfLists, TheDefinedOnlyTreeHoldsTheDefinitionsTablesSorted) {
  OpenShop(u"[B].[Z],[A].[X]", u"[B], [A]");
  QTreeWidgetItem* node = new QTreeWidgetItem(&treeWidget_, QStringList{"Tables"});
  void* parent = ui::TreeItemHandle(tree_, node);
  EXPECT_EQ(DbIf_EnumTablesTC(session_, tree_, parent, 5, 1), 2);
  EXPECT_EQ(Texts(node), (Names{"[A]", "[B]"}));
  EXPECT_EQ(node->child(0)->data(0, ui::kTreeImageRole).toInt(), 5);
  EXPECT_EQ(DbIf_EnumTablesTC(session_, tree_, parent, 0, 1), 0);
  // An item handle the tree never gave inserts nothing.
  EXPECT_EQ(DbIf_EnumTablesTC(session_, tree_, reinterpret_cast<void*>(std::uintptr_t{999}), 5, 1), 0);
  EXPECT_EQ(node->childCount(), 2);
}

TEST_F(DbIfLists, ColumnsShowTheirAliasesExceptInAWizardsList) {
  OpenShop(u"[A].[X],[A].[Y]", u"[A]", u"", u"Number,");
  EXPECT_EQ(DbIf_EnumColumns(session_, list_, u"[A]", 1), 2);
  EXPECT_EQ(Texts(listWidget_), (Names{"Number", "[A].[Y]"}));
  Session().Core().SetWizardRunning(true);
  listWidget_.clear();
  EXPECT_EQ(DbIf_EnumColumns(session_, list_, u"[A]", 1), 2);
  EXPECT_EQ(Texts(listWidget_), (Names{"[A].[X]", "[A].[Y]"}));
  EXPECT_EQ(DbIf_EnumColumnsTC(session_, tree_, u"[A]", Root(), 2, 1), 2);
  EXPECT_EQ(Texts(treeWidget_.invisibleRootItem()), (Names{"[A].[Y]", "Number"}));
  Session().Core().SetWizardRunning(false);
  EXPECT_EQ(DbIf_EnumColumns(session_, list_, nullptr, 1), 0);
  EXPECT_EQ(DbIf_EnumColumns(session_, list_, u"", 1), 0);
}

TEST_F(DbIfLists, ASelectListWithATrailingCommaListsNoEmptyEntry) {
  OpenShop(u"[A].[X],[B].[Z]", u"[A], [B]");
  Session().Source().definition.selectList = u"[A].[X], [B].[Z],";
  auto sink = plat::FindListSink(list_);
  EXPECT_EQ(Session().FillSelectedColumns(*sink), 2);
  EXPECT_EQ(Texts(listWidget_), (Names{"[A].[X]", "[B].[Z]"}));
  listWidget_.clear();
  EXPECT_EQ(Session().FillTableColumns(*sink), 3);
  EXPECT_EQ(Texts(listWidget_), (Names{"[A].[X]", "[A].[Y]", "[B].[Z]"}));
}

TEST_F(DbIfLists, SpreadsheetTablesAreShownAsNamedAreasWithTheirNameAsItemData) {
  OpenShop(u"[A].[X]", u"[A]", u"DriverId=790;");
  auto sink = plat::FindListSink(list_);
  EXPECT_EQ(Session().EnumTables(*sink, true), 5);
  ASSERT_EQ(listWidget_.count(), 5);
  EXPECT_EQ(listWidget_.item(0)->text().toStdString(), "Named area: [A]");
  EXPECT_EQ(listWidget_.item(0)->data(Qt::UserRole).toString().toStdString(), "[A]");
  auto combo = plat::FindListSink(combo_);
  EXPECT_EQ(Session().EnumTables(*combo, true), 5);
  EXPECT_EQ(Texts(comboWidget_)[0], "Named area: [A]");
  EXPECT_FALSE(comboWidget_.itemData(0).isValid());
}

TEST_F(DbIfLists, AliasNamesGoToListsCombosAndSortedTrees) {
  for (const char16_t* name : {u"Zeta", u"alpha", u"Mid"}) {
    AliasDefinition a;
    a.name = name;
    a.sourceName = u"shop";
    a.connectString = test::SqliteConnect(db_);
    ASSERT_EQ(CAliasFile(U16(folder_.path().string())).Write(a), 1);
  }
  EXPECT_EQ(DbIf_EnumAliasNames(session_, list_, 1), 3);
  EXPECT_EQ(Texts(listWidget_), (Names{"Zeta", "alpha", "Mid"}));
  EXPECT_EQ(DbIf_EnumAliasNames(session_, combo_, 0), 3);
  EXPECT_EQ(DbIf_EnumAliasNamesTC(session_, tree_, Root(), 1), 3);
  EXPECT_EQ(Texts(treeWidget_.invisibleRootItem()), (Names{"alpha", "Mid", "Zeta"}));
  EXPECT_EQ(DbIf_EnumAliasNamesTC(session_, tree_, nullptr, 1), 0);
  EXPECT_EQ(DbIf_EnumAliasNamesTC(session_, tree_, Root(), 0), 0);
}

TEST_F(DbIfLists, AHandleThatNamesNoControlOfTheKindFillsNothing) {
  OpenShop(u"[A].[X]", u"[A]");
  int notAWidget = 0;
  EXPECT_EQ(DbIf_EnumTables(session_, &notAWidget, 1), 0);
  EXPECT_EQ(DbIf_EnumTables(session_, nullptr, 1), 0);
  EXPECT_EQ(DbIf_EnumTables(session_, list_, 0), 0);
  EXPECT_EQ(DbIf_EnumTables(session_, tree_, 1), 0);
  EXPECT_EQ(DbIf_EnumAliasNamesTC(session_, list_, Root(), 1), 0);
  EXPECT_EQ(listWidget_.count(), 0);
  // A control that is gone is no control.
  auto* gone = new QListWidget;
  plat::ListSinkHandle h = ui::RegisterListWidget(gone);
  delete gone;
  EXPECT_EQ(DbIf_EnumTables(session_, h, 1), 0);
}

TEST_F(DbIfLists, LanguagesAndDataSourcesAreListed) {
  testsupport::TempFolder langs;
  langs.Write("DsbENG.LAN", "[LANGUAGE_INFO]\r\nIDS_COUNTRY_NAME=English\r\nIDS_COUNTRY_CODE=44\r\n");
  langs.Write("DsbDEU.LAN", "[LANGUAGE_INFO]\r\nIDS_COUNTRY_NAME=Deutsch\r\nIDS_COUNTRY_CODE=49\r\n");
  EXPECT_EQ(DbIf_EnumLanguageFiles(session_, U16(langs.path().string()).c_str()), 2);
  EXPECT_EQ(DbIf_EnumLanguages(session_, combo_, 0), 2);
  Names names = Texts(comboWidget_);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (Names{"Deutsch", "English"}));
  EXPECT_EQ(DbIf_LoadLanguageByName(session_, u"deutsch"), 1);
  tdb::AddDataSource("DsbListed", {{"Driver", tdb::kSqliteDriver}, {"Database", db_.string()}});
  auto sink = plat::FindListSink(list_);
  EXPECT_GE(Session().FillDataSourceNames(*sink), 1);
  const Names sources = Texts(listWidget_);
  EXPECT_NE(std::find(sources.begin(), sources.end(), "DsbListed"), sources.end());
}

}  // namespace
}  // namespace dsbridge
