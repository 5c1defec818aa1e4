// The connection wizard end to end on a PostgreSQL server on loopback: a user connects the
// data source, chooses a table and columns and saves the alias, which Python's
// configparser reads back.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "modules/dsbridge/entry/DbIf.h"
#include "modules/dsbridge/tests/SourceTestUtil.h"
#include "modules/dsbridge/tests/WizardTestUtil.h"
#include "modules/dsbridge/ui/ColumnsPage.h"
#include "modules/dsbridge/ui/DSourcePage.h"
#include "modules/dsbridge/ui/EmployPage.h"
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
  EXPECT_EQ(ini.find("Orvane-Pw1"), std::string::npos) << ini;
  // The saved alias reads the rows psql counts.
  DBIF_CHAR name[] = u"Shop";
  ASSERT_EQ(DbIf_OpenAlias(h, name, 5), 1);
  EXPECT_EQ(DbIf_GetNoRecordsInDatabase(h), 3);
  EXPECT_EQ(server.Exec("SELECT COUNT(*) FROM \"T\""), "3\n");
  EXPECT_EQ(DbIf_CloseSession(h), 1);
}

}  // namespace
}  // namespace dsbridge
