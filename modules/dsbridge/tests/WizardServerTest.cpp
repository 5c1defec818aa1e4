// The connection wizard end to end on a PostgreSQL server on loopback: a user connects the
// data source, chooses a table and columns and saves the alias, which Python's
// configparser reads back.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "modules/dsbridge/entry/DbIf.h"
#include "modules/dsbridge/tests/SourceTestUtil.h"
#include "modules/dsbridge/tests/WizardTestUtil.h"
#include "modules/dsbridge/ui/ColumnsPage.h"
#include "modules/dsbridge/ui/DSourcePage.h"
#include "modules/dsbridge/ui/EmployPage.h"
#include "modules/dsbridge/ui/FilterPage.h"
#include "modules/dsbridge/ui/TablesPage.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TextConvert.h"
#include "testsupport/db/DbServers.h"
#include "testsupport/db/OdbcTestConfig.h"

namespace dsbridge {
namespace {

namespace tdb = testsupport::db;
using testsupport::text::U16;
using testsupport::text::U8;

constexpr char16_t kFilter[] = u"[T].[A] = 'x' AND ([T].[B] > 5 OR [T].[C] <> 'y')";

TEST(DsWizardServer, TheConnectionWizardSavesTheAliasThatConfigParserReads) {
  wiztest::EnsureApp();
  tdb::UseTestOdbcConfig();
  tdb::PostgresServer server;
  server.Start();
  server.Exec(
      "CREATE TABLE \"T\"(\"A\" VARCHAR(20), \"B\" INTEGER, \"C\" VARCHAR(20), \"D\" INTEGER);"
      "CREATE TABLE \"Other\"(\"X\" INTEGER);"
      "INSERT INTO \"T\" VALUES ('x', 6, 'z', 1), ('x', 2, 'y', 2), ('w', 9, 'q', 3);");
  tdb::AddDataSource("pgtest", {{"Driver", tdb::kPostgresDriver},
                                {"Servername", "127.0.0.1"},
                                {"Port", std::to_string(server.port())},
                                {"Database", tdb::kDatabase},
                                {"Username", tdb::kUser},
                                {"Password", tdb::kPassword}});
  testsupport::TempFolder folder;
  DBIF_SESSION h = DbIf_OpenSession();
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(DbIf_SetWorkingDirectory(h, U16(folder.path().string()).c_str()), 1);

  wiztest::WhenShown shown([&](CUIDSPropSheet& w) {
    CUIPP_DSource& ds = *w.dsourcePage;
    EXPECT_FALSE(w.button(QWizard::NextButton)->isEnabled());
    wiztest::Select(ds.List(), {QStringLiteral("pgtest")});
    ds.ConnectButton()->click();
    // Connect moves on by itself.
    ASSERT_EQ(w.currentId(), CUIDSPropSheet::kTables);
    CUIPP_Tables& t = *w.tablesPage;
    EXPECT_FALSE(w.button(QWizard::NextButton)->isEnabled());
    wiztest::Select(t.Available(), {QStringLiteral("[T]")}, true);
    t.MoveRight()->click();
    w.button(QWizard::NextButton)->click();
    ASSERT_EQ(w.currentId(), CUIDSPropSheet::kColumns);
    CUIPP_Columns& c = *w.columnsPage;
    EXPECT_EQ(wiztest::Texts(c.Available()),
              (QStringList{"[T].[A]", "[T].[B]", "[T].[C]", "[T].[D]"}));
    wiztest::Select(c.Available(), {"[T].[A]", "[T].[C]", "[T].[B]"});
    c.MoveRight()->click();
    c.AdvancedFilterBox()->setChecked(true);
    w.button(QWizard::NextButton)->click();
    ASSERT_EQ(w.currentId(), CUIDSPropSheet::kFilter);
    CUIPP_Filter& f = *w.filterPage;
    auto choose = [](QComboBox* combo, const QString& text) {
      combo->setCurrentIndex(combo->findText(text));
      emit combo->activated(combo->currentIndex());
    };
    auto condition = [&](const char* column, int op, const char* value) {
      choose(f.AllColumns(), QString::fromUtf8(column));
      f.Operator(op)->click();
      f.TestValue()->setText(QString::fromUtf8(value));
      f.Button(6034)->click();
    };
    auto connector = [&](int entry, bool before) {
      f.Connectors()->setCurrentIndex(entry);
      emit f.Connectors()->activated(entry);
      f.Button(before ? 6009 : 6010)->click();
    };
    condition("[T].[A]", 0, "x");
    connector(0, false);
    condition("[T].[B]", 2, "5");
    connector(1, false);
    condition("[T].[C]", 1, "y");
    f.LineList()->setCurrentRow(2);
    connector(3, true);
    f.LineList()->setCurrentRow(5);
    connector(3, false);
    wiztest::AnswerMessageBox box;
    f.Button(6011)->click();
    EXPECT_TRUE(box.ran);
    EXPECT_EQ(box.caption, QStringLiteral("OK"));
    EXPECT_EQ(box.text, QStringLiteral("Compiling SQL command successful (%1 rows fetched)!")
                            .arg(QString::fromStdString(server.Exec(
                                     "SELECT COUNT(*) FROM \"T\" WHERE \"A\" = 'x' AND (\"B\" > 5 OR \"C\" <> 'y')"))
                                     .trimmed()));
    w.button(QWizard::NextButton)->click();
    ASSERT_EQ(w.currentId(), CUIDSPropSheet::kPreview);
    EXPECT_EQ(w.filter, kFilter);
    w.button(QWizard::NextButton)->click();
    ASSERT_EQ(w.currentId(), CUIDSPropSheet::kColumnProperty);
    w.button(QWizard::NextButton)->click();
    ASSERT_EQ(w.currentId(), CUIDSPropSheet::kEmploy);
    CUIPP_Employ& e = *w.employPage;
    EXPECT_FALSE(w.button(QWizard::FinishButton)->isEnabled());
    e.NameEdit()->setText(QStringLiteral("Shop"));
    EXPECT_TRUE(w.button(QWizard::FinishButton)->isEnabled());
    w.button(QWizard::FinishButton)->click();
  });
  DBIF_CHAR alias[64] = u"ignored", source[64] = {};
  EXPECT_EQ(DbIf_ConnectionWizard(h, alias, 64, source, 64), 1);
  EXPECT_TRUE(shown.ran);
  EXPECT_EQ(std::u16string(alias), u"Shop");
  EXPECT_EQ(std::u16string(source), u"pgtest");
  // Finish closed the source.
  EXPECT_EQ(DbIf_CloseSource(h), 0);
  const std::string ini = test::ConfigParser(folder.path() / "dsbridge.ini");
  EXPECT_NE(ini.find("[Shop]"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Database='pgtest'"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Tables='[T]'"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Columns='[T].[A], [T].[B], [T].[C]'"), std::string::npos) << ini;
  EXPECT_NE(ini.find("NoDecimals='-1,-1,-1'"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Filter=\"[T].[A] = 'x' AND ([T].[B] > 5 OR [T].[C] <> 'y')\""), std::string::npos) << ini;
  EXPECT_EQ(ini.find("Orvane-Pw1"), std::string::npos) << ini;
  // Entering the alias again shows the seven lines, which join back to the same text.
  wiztest::WhenShown again([&](CUIDSPropSheet& w) {
    w.button(QWizard::NextButton)->click();
    w.columnsPage->AdvancedFilterBox()->setChecked(true);
    w.button(QWizard::NextButton)->click();
    ASSERT_EQ(w.currentId(), CUIDSPropSheet::kFilter);
    EXPECT_EQ(wiztest::Texts(w.filterPage->LineList()),
              (QStringList{"   [T].[A] = 'x'", "AND", "(", "   [T].[B] > 5", "OR", "   [T].[C] <> 'y'", ")"}));
    w.button(QWizard::NextButton)->click();
    EXPECT_EQ(w.filter, kFilter);
  });
  DBIF_CHAR again1[64] = u"Shop", again2[64] = {};
  EXPECT_EQ(DbIf_AliasWizard(h, again1, 64, again2, 64), 0);
  EXPECT_TRUE(again.ran);
  // The saved alias reads the rows its filter leaves, as psql counts them.
  DBIF_CHAR name[] = u"Shop";
  ASSERT_EQ(DbIf_OpenAlias(h, name, 5), 1);
  EXPECT_EQ(std::to_string(DbIf_GetNoRecordsInDatabase(h)) + "\n",
            server.Exec("SELECT COUNT(*) FROM \"T\" WHERE \"A\" = 'x' AND (\"B\" > 5 OR \"C\" <> 'y')"));
  EXPECT_EQ(DbIf_CloseSession(h), 1);
}

}  // namespace
}  // namespace dsbridge
