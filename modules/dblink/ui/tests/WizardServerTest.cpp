// The wizard against database servers started on loopback: PostgreSQL as an ODBC data
// source and MariaDB as the MySQL kind. The queries the second page prefills are run by
// psql and the mariadb client on their own, the credentials are tried for real, and what
// the wizard saved is read back with sqlite3 and, for its rights, as the unprivileged user.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <cstdlib>

#include "modules/dblink/services/DbLinkTexts.h"
#include "modules/dblink/settings/ConnectionSettings.h"
#include "modules/dblink/ui/ConnectionWizard.h"
#include "modules/dblink/ui/DbSelectPage.h"
#include "modules/dblink/ui/TableColumnsPage.h"
#include "modules/dblink/ui/WizardConnection.h"
#include "modules/dblink/ui/tests/DialogTestEnv.h"
#include "modules/dblink/ui/tests/WizardTestUtil.h"
#include "testsupport/TempFolder.h"
#include "testsupport/Unprivileged.h"
#include "testsupport/db/DbServers.h"
#include "testsupport/db/OdbcTestConfig.h"

namespace {

namespace fs = std::filesystem;
namespace tdb = testsupport::db;
using dialogtest::ModalSteps;
using dialogtest::On;
using Main = std::map<std::string, std::string>;
using wizardtest::WizardOn;

// Switches the second page to query mode for the chosen columns and gives the prefill.
std::string Prefill(dblink::CDbLink_Wizard& wizard, const QStringList& columns) {
  dblink::CDlg_DbTableColumns* page = wizard.TablePage();
  if (page->QueryModeBox()->isChecked()) {
    ModalSteps yes({On<QMessageBox>([](QMessageBox* box) { box->done(QMessageBox::Yes); })});
    page->QueryModeBox()->click();
  }
  wizardtest::ChooseColumns(wizard, columns);
  page->QueryModeBox()->click();
  return page->QueryEdit()->toPlainText().toStdString();
}

TEST(WizardServers, PostgreSqlRunsThePrefilledQueries) {
  tdb::UseTestOdbcConfig();
  tdb::PostgresServer server;
  server.Start();
  server.Exec("CREATE TABLE \"Order Lines\"(\"Item No\" INTEGER, \"Qty\" INTEGER, note TEXT);"
              "INSERT INTO \"Order Lines\" VALUES (7, 2, 'x'), (8, 5, 'y');");
  tdb::AddDataSource("OrvanePgWizard", {{"Driver", tdb::kPostgresDriver},
                                        {"Servername", "127.0.0.1"},
                                        {"Port", std::to_string(server.port())},
                                        {"Database", tdb::kDatabase},
                                        {"Username", tdb::kUser},
                                        {"Password", tdb::kPassword}});
  WizardOn w(Main{{"DatabaseType", "1"}, {"DSN", "OrvanePgWizard"}, {"Tables", "Order Lines"}});
  ASSERT_TRUE(w.NextShown());
  w.wizard->next();
  ASSERT_EQ(w.wizard->currentId(), dblink::CDbLink_Wizard::kTablePage);
  EXPECT_TRUE(wizardtest::TableNames(*w.wizard).contains("Order Lines"));
  // The completed string of the data source keeps no password.
  EXPECT_EQ(w.Settings().OdbcConnectionString.find(u"Orvane-Pw1"), std::u16string::npos);

  const std::string all = Prefill(*w.wizard, {});
  EXPECT_EQ(all, "SELECT * FROM \"Order Lines\"");
  EXPECT_EQ(server.Exec(all + " ORDER BY 1"), "7\x1f" "2\x1fx\n8\x1f" "5\x1fy\n");
  const std::string some = Prefill(*w.wizard, {"Qty", "Item No"});
  EXPECT_EQ(some, "SELECT \"Item No\", \"Qty\" FROM \"Order Lines\"");
  EXPECT_EQ(server.Exec(some + " ORDER BY 1"), "7\x1f" "2\n8\x1f" "5\n");
  // Finish keeps the query, with the columns of its result.
  w.wizard->button(QWizard::FinishButton)->click();
  EXPECT_EQ(w.Settings().SelectQuery, u"SELECT \"Item No\", \"Qty\" FROM \"Order Lines\"");
  ASSERT_EQ(w.Settings().columns.size(), 2u);
  EXPECT_EQ(w.Settings().columns[0]->Name, u"Item No");
}

void MariaDbCredentialChecks() {
  tdb::UseTestOdbcConfig();
  tdb::MariaDbServer server;
  server.Start();
  // The MySQL kind names no port; the client library takes the default from here.
  ::setenv("MYSQL_TCP_PORT", std::to_string(server.port()).c_str(), 1);
  testsupport::TempFolder state;
  ::setenv("XDG_CONFIG_HOME", state.path().c_str(), 1);
  server.Exec("CREATE TABLE `Order Lines`(`Item No` INTEGER, Qty INTEGER); INSERT INTO `Order Lines` VALUES (7, 2);");

  WizardOn w(Main{{"DatabaseType", "0"}});
  ASSERT_TRUE(wizardtest::ChooseKind(*w.wizard, 32));
  dblink::CDlg_DbSelect* page = w.Page();
  page->ServerEdit()->setText("127.0.0.1");
  page->DatabaseEdit()->setText(tdb::kDatabase);
  page->UserEdit()->setText(tdb::kUser);
  page->PasswordEdit()->setText("wrong");
  ASSERT_TRUE(w.NextShown());
  QString text, caption;
  {
    ModalSteps steps({On<QMessageBox>([&](QMessageBox* box) {
      text = box->text();
      caption = box->windowTitle();
      box->accept();
    })});
    w.wizard->next();
  }
  EXPECT_EQ(text.toStdU16String(), dialogtest::Text(*w.session, dblinktext::IDS_CANNOTCONNECT));
  EXPECT_EQ(caption.toStdU16String(), dialogtest::Text(*w.session, dblinktext::IDS_ERROR));
  EXPECT_EQ(w.wizard->currentId(), dblink::CDbLink_Wizard::kSelectPage);

  page->PasswordEdit()->setText(tdb::kPassword);
  w.wizard->next();
  ASSERT_EQ(w.wizard->currentId(), dblink::CDbLink_Wizard::kTablePage);
  EXPECT_EQ(wizardtest::TableNames(*w.wizard), QStringList{"Order Lines"});
  // The completed connection string keeps no password (it stays in its own setting).
  EXPECT_FALSE(w.Settings().OdbcConnectionString.empty());
  EXPECT_EQ(w.Settings().OdbcConnectionString.find(u"Orvane-Pw1"), std::u16string::npos);
  EXPECT_EQ(w.Settings().Password, u"Orvane-Pw1");

  const std::string all = Prefill(*w.wizard, {});
  EXPECT_EQ(all, "SELECT * FROM `Order Lines`");
  EXPECT_EQ(server.Exec(all), "7\t2\n");
  const std::string some = Prefill(*w.wizard, {"Item No"});
  EXPECT_EQ(some, "SELECT `Item No` FROM `Order Lines`");
  EXPECT_EQ(server.Exec(some), "7\n");

  // Back in table mode, Finish; the list dialog's part, the save, follows.
  {
    ModalSteps yes({On<QMessageBox>([](QMessageBox* box) { box->done(QMessageBox::Yes); })});
    w.wizard->TablePage()->QueryModeBox()->click();
  }
  wizardtest::ChooseColumns(*w.wizard, {"Qty"});
  w.wizard->button(QWizard::FinishButton)->click();
  ASSERT_EQ(w.wizard->Connection().Save(), 1);

  const fs::path file = w.ConnectionFolder() / "C.dbset";
  const std::string dump = testsupport::RunCommand("sqlite3 " + testsupport::ShellQuote(file.string()) + " .dump");
  EXPECT_NE(dump.find("'Tables','Order Lines'"), std::string::npos) << dump;
  EXPECT_EQ(dump.find(tdb::kPassword), std::string::npos) << dump;
  EXPECT_EQ(dump.find("PWD="), std::string::npos) << dump;
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Another user reaches the folder but cannot read the file.
  testsupport::OpenToEveryone(w.tmp.path());
  testsupport::OpenToEveryone(w.ConnectionFolder());
  const std::string path = file.string();
  EXPECT_EQ(testsupport::AsUnprivileged([&] {
              const bool folderVisible = ::access(fs::path(path).parent_path().c_str(), X_OK) == 0;
              const int fd = ::open(path.c_str(), O_RDONLY);
              return folderVisible && fd < 0 ? 0 : 1;
            }),
            0);

  // The saved connection opens again with the password it keeps apart.
  dblink::WizardConnection again(*w.session);
  again.Load(u"C");
  EXPECT_EQ(again.Settings().Password, u"Orvane-Pw1");
  EXPECT_EQ(again.TestConnection(), 0);
  ::unsetenv("XDG_CONFIG_HOME");
}

// The client library reads MYSQL_TCP_PORT once per process, at its first connection, so the
// kind without a port runs in a process of its own whose first connection is this server's.
TEST(WizardServers, MariaDbAsMySqlKindChecksTheCredentials) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        MariaDbCredentialChecks();
        std::fflush(nullptr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
