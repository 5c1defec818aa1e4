// The wizard's first page: kinds and their fields, the Next rule, data sources of both
// scopes from the driver manager, the user's odbc.ini opened through the recording
// launcher, and connection tests that fail without any prompt (FreeTDS, mdbtools).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <fstream>

#include "modules/dblink/services/DbLinkTexts.h"
#include "modules/dblink/settings/ConnectionSettings.h"
#include "modules/dblink/ui/ConnectionWizard.h"
#include "modules/dblink/ui/DataSources.h"
#include "modules/dblink/ui/DbSelectPage.h"
#include "modules/dblink/ui/WizardConnection.h"
#include "modules/dblink/ui/tests/DialogTestEnv.h"
#include "modules/dblink/ui/tests/WizardTestUtil.h"
#include "testsupport/RecordingLauncher.h"
#include "testsupport/TempFolder.h"
#include "testsupport/db/ConnectionFile.h"
#include "testsupport/db/OdbcTestConfig.h"
#include "ui/list/MyListCtrl.h"

namespace {

namespace fs = std::filesystem;
namespace tdb = testsupport::db;
using dialogtest::ModalSteps;
using dialogtest::On;
using Main = std::map<std::string, std::string>;
using wizardtest::WizardOn;

// Which of file, server, database, system login, user name, password, data sources show.
std::string Shown(const WizardOn& w) {
  dblink::CDlg_DbSelect* p = w.Page();
  std::string out;
  // The order here fixes the order of the words in the result, and each word ends in a space. A
  // SQLite page therefore gives "file user password ", with the last space, and the expected
  // strings must match that exactly.
  const std::pair<const char*, QWidget*> parts[] = {
      {"file ", p->FileEdit()},         {"server ", p->ServerEdit()}, {"database ", p->DatabaseEdit()},
      {"system ", p->WindowsAuthenticationBox()}, {"user ", p->UserEdit()},    {"password ", p->PasswordEdit()},
      {"sources ", p->DataSources()}};
  // isHidden asks whether the widget itself was hidden. isVisible would also be false for a widget
  // whose window is not on screen.
  for (const auto& [name, widget] : parts)
    if (!widget->isHidden()) out += name;
  return out;
}

TEST(WizardKinds, KindListFollowsTheTableAndMarksKindsWithoutADriver) {
  WizardOn w(Main{{"DatabaseType", "16"}});
  QListWidget* kinds = w.Page()->KindList();
  // Each list item carries its kind's code under Qt::UserRole. The expected codes are in list
  // order, not sorted, so moving a kind in the table breaks this comparison.
  std::vector<int> codes;
  for (int i = 0; i < kinds->count(); ++i) codes.push_back(kinds->item(i)->data(Qt::UserRole).toInt());
  EXPECT_EQ(codes, (std::vector<int>{4, 2, 8, 32, 16, 1}));
  const QColor grey = w.Page()->palette().color(QPalette::Disabled, QPalette::Text);
  for (int i = 0; i < kinds->count(); ++i) {
    // An entry's text splits into four parts. Part 2 is the description and part 3 the driver,
    // which is empty exactly for the kind without one; the same kind is drawn in the palette's
    // disabled text colour.
    const QStringList parts = dblink::CDlg_DbSelect::EntryParts(kinds->item(i)->text());
    ASSERT_EQ(parts.size(), 4);
    SCOPED_TRACE(parts[1].toStdString());
    // Debian has no spreadsheet driver; mdbtools, FreeTDS, MariaDB and SQLite are there.
    const bool missing = codes[i] == 4;
    EXPECT_EQ(parts[3].isEmpty(), missing);
    EXPECT_EQ(kinds->item(i)->foreground().color() == grey, missing);
  }
  EXPECT_EQ(dblink::CDlg_DbSelect::EntryParts(kinds->item(1)->text())[2].toStdString(),
            "Connect to a Microsoft Access database file ( *.mdb; *.accdb)");
  // The last row is the data source kind, code 1. It shows a placeholder instead of one driver's
  // name, so it does not count as missing a driver and is not greyed.
  EXPECT_EQ(dblink::CDlg_DbSelect::EntryParts(kinds->item(5)->text())[3], "MustBeSomeDriver");
}

// One stored connection and what the first page must make of it. The map holds the settings the
// wizard starts from, shown is compared with the result of Shown, and next tells whether the Next
// button is there.
struct KindCase {
  const char* name;
  std::map<std::string, std::string> main;
  std::string shown;
  bool next;
};

// Each row differs from a neighbour in one setting where it can, so a failure points to one rule.
// For SQL Server, server and database are enough with the system login; without it a user name is
// needed too, but a missing password does not hold Next back.
TEST(WizardKinds, StoredKindShowsItsFieldsAndNextOnlyWhenComplete) {
  testsupport::TempFolder files;
  // Both files only have to exist. Next does not look at their content, so an empty file does for
  // SQLite and plain text does for Access; bad content is found later, by the connection test.
  const std::string sqlite = files.Write("shop.db", "").string();
  const std::string access = files.Write("stock.mdb", "not an mdb").string();
  const KindCase cases[] = {
      {"no kind", {{"DatabaseType", "0"}}, "", false},
      {"a code without a kind", {{"DatabaseType", "7"}}, "", false},
      {"excel: the file alone", {{"DatabaseType", "4"}, {"Filename", "/nowhere/book.xlsx"}}, "file ", false},
      {"sqlite with its file", {{"DatabaseType", "16"}, {"Filename", sqlite}}, "file user password ", true},
      {"access file that does not exist", {{"DatabaseType", "2"}, {"Filename", files.path().string() + "/gone.mdb"}},
       "file user password ", false},
      {"access file that exists", {{"DatabaseType", "2"}, {"Filename", access}}, "file user password ", true},
      {"sql server with system login: server and database",
       {{"DatabaseType", "8"}, {"Server", "db1"}, {"DatabaseName", "shop"}, {"WindowsAuthentication", "1"}},
       "server database system user password ", true},
      {"sql server without it also needs a user name",
       {{"DatabaseType", "8"}, {"Server", "db1"}, {"DatabaseName", "shop"}}, "server database system user password ",
       false},
      {"sql server with a user name but no password",
       {{"DatabaseType", "8"}, {"Server", "db1"}, {"DatabaseName", "shop"}, {"Username", "sa"}},
       "server database system user password ", true},
      {"mysql needs no user name", {{"DatabaseType", "32"}, {"Server", "db1"}, {"DatabaseName", "shop"}},
       "server database user password ", true},
      {"mysql without a database", {{"DatabaseType", "32"}, {"Server", "db1"}}, "server database user password ", false},
      {"data source not chosen", {{"DatabaseType", "1"}, {"DSN", "NoSuchSource"}}, "sources ", false},
  };
  // A new wizard is made for each case, so nothing chosen or typed in one case reaches the next.
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    WizardOn w(c.main);
    EXPECT_EQ(Shown(w), c.shown);
    EXPECT_EQ(w.NextShown(), c.next);
    // Finish and Back are never available on the first page; Next is shown or hidden,
    // never merely disabled.
    EXPECT_FALSE(w.wizard->button(QWizard::FinishButton)->isEnabled());
    EXPECT_FALSE(w.wizard->button(QWizard::BackButton)->isEnabled());
    if (c.next) { EXPECT_TRUE(w.wizard->button(QWizard::NextButton)->isEnabled()); }
    // Each case must name a DatabaseType, since at throws for a missing key.
    const int code = std::stoi(c.main.at("DatabaseType"));
    // The row is negative for a code that is not in the list, here 0 and 7. Such a connection must
    // open with no kind selected rather than with the first one.
    const int row = wizardtest::KindRow(*w.wizard, code);
    if (row < 0)
      EXPECT_TRUE(w.Page()->KindList()->selectedItems().isEmpty());
    else
      EXPECT_EQ(w.Page()->KindList()->currentRow(), row);
  }
}

// Ticking the box clears the user name and password, and unticking it does not bring them back. So
// Next goes from shown to shown with the box on, then to hidden once it is off and the user name
// is empty, and returns when a name is typed.
TEST(WizardKinds, SystemLoginEmptiesAndLocksTheCredentials) {
  WizardOn w(Main{{"DatabaseType", "8"}, {"Server", "db1"}, {"DatabaseName", "shop"}, {"Username", "sa"}});
  w.Page()->PasswordEdit()->setText("secret");
  EXPECT_TRUE(w.NextShown());
  w.Page()->WindowsAuthenticationBox()->click();
  EXPECT_TRUE(w.Page()->UserEdit()->text().isEmpty());
  EXPECT_TRUE(w.Page()->PasswordEdit()->text().isEmpty());
  EXPECT_FALSE(w.Page()->UserEdit()->isEnabled());
  EXPECT_TRUE(w.NextShown());
  w.Page()->WindowsAuthenticationBox()->click();
  EXPECT_TRUE(w.Page()->UserEdit()->isEnabled());
  EXPECT_FALSE(w.NextShown());
  w.Page()->UserEdit()->setText("sa");
  EXPECT_TRUE(w.NextShown());
}

// The highlighted row and the stored kind part ways here. The list moves to row 0, the kind with
// code 4, while the settings stay at 8 and the SQL Server fields stay on the page.
TEST(WizardKinds, AKindWithoutADriverBeepsAndChangesNothing) {
  WizardOn w(Main{{"DatabaseType", "8"}, {"Server", "db1"}, {"DatabaseName", "shop"}, {"Username", "sa"}});
  dialogtest::BeepCounter beeps;
  ASSERT_TRUE(wizardtest::ChooseKind(*w.wizard, 4));
  EXPECT_EQ(beeps.count, 1);
  EXPECT_EQ(w.Settings().DatabaseType, 8);
  EXPECT_EQ(Shown(w), "server database system user password ");
  EXPECT_EQ(w.Page()->KindList()->currentRow(), wizardtest::KindRow(*w.wizard, 4));
}

TEST(WizardKinds, AFileOfAnotherTypeIsEmptiedAndTheFileDialogOpensAtOnce) {
  testsupport::TempFolder files;
  const std::string sqlite = files.Write("shop.db", "").string();
  WizardOn w(Main{{"DatabaseType", "16"}, {"Filename", sqlite}});
  bool opened = false;
  // The step has to be in place before the kind is chosen, because that choice is what opens the
  // file dialog. Rejecting it leaves the file name empty, so Next stays hidden.
  ModalSteps steps({On<QFileDialog>([&](QFileDialog* d) {
    opened = true;
    d->reject();
  })});
  ASSERT_TRUE(wizardtest::ChooseKind(*w.wizard, 2));  // Access takes *.mdb and *.accdb only
  EXPECT_TRUE(w.Page()->FileEdit()->text().isEmpty());
  // The dialog may come up only after ChooseKind has returned, so the test waits for the flag
  // instead of reading it at once.
  EXPECT_TRUE(dialogtest::WaitFor([&] { return opened; }));
  EXPECT_FALSE(w.NextShown());
  // Back to SQLite, which takes any file: the name typed stays.
  w.Page()->FileEdit()->setText(QString::fromStdString(sqlite));
  // This is the opposite direction of the first change: the name is kept because the new kind sets
  // no file type, so no dialog is needed.
  ASSERT_TRUE(wizardtest::ChooseKind(*w.wizard, 16));
  EXPECT_EQ(w.Page()->FileEdit()->text().toStdString(), sqlite);
  EXPECT_EQ(Shown(w), "file user password ");
  EXPECT_TRUE(w.NextShown());
}

// The extension is compared without regard to case and taken from the file name alone, so the
// folder in "/d.mdb/x" does not count. Slash, backslash and a bare drive prefix as in "C:x.mdb"
// all work. A name with a second dot, "x.old.mdb", does not fit. An empty list of types lets any
// file through.
TEST(WizardKinds, FileTypesOfAKind) {
  const std::vector<std::u16string> access{u"*.MDB", u"*.ACCDB"};
  const struct {
    const char16_t* file;
    bool fits;
  } cases[] = {{u"/d/x.mdb", true}, {u"/d/x.ACCDB", true}, {u"C:\\d\\x.mdb", true}, {u"C:x.mdb", true},
               {u"/d/x.db", false}, {u"/d/x", false},      {u"/d.mdb/x", false},     {u"/d/x.old.mdb", false}};
  for (const auto& c : cases) {
    // Each UTF-16 unit is cut down to one char for the trace, which is enough because the names in
    // the table are ASCII.
    SCOPED_TRACE(std::string(c.file, c.file + std::char_traits<char16_t>::length(c.file)));
    EXPECT_EQ(dblink::FileFitsKind(c.file, access), c.fits);
  }
  EXPECT_TRUE(dblink::FileFitsKind(u"/d/x", {}));
}

// Gives one text per row, from the top, so an index in the result is also a row number of the
// list. The data source tests rely on that when they look a name up and then read its other
// columns.
QStringList ColumnTexts(ui::CMyListCtrl* list, int column) {
  QStringList out;
  for (int r = 0; r < list->GetItemCount(); ++r) out << list->GetItemText(r, column);
  return out;
}

TEST(WizardDataSources, BothScopesAreListedAndTheStoredOneIsChosen) {
  tdb::UseTestOdbcConfig();
  tdb::AddDataSource("WizSystemSrc", {{"Driver", tdb::kSqliteDriver}, {"Description", "machine"}});
  tdb::AddUserDataSource("wizUserSrc", {{"Driver", tdb::kSqliteDriver}, {"Description", "mine"}});
  // The stored name is in capitals while the source is "wizUserSrc". It must still be found, so
  // the lookup ignores case.
  WizardOn w(Main{{"DatabaseType", "1"}, {"DSN", "WIZUSERSRC"}, {"OdbcConnectionString", "DSN=wizUserSrc;PWD=x;"}});
  ui::CMyListCtrl* list = w.Page()->DataSources();
  const QStringList names = ColumnTexts(list, 0);
  const int user = static_cast<int>(names.indexOf("wizUserSrc"));
  const int system = static_cast<int>(names.indexOf("WizSystemSrc"));
  // indexOf gives -1 for a name that is not listed. The test stops here then, before that value is
  // used as a row.
  ASSERT_GE(user, 0);
  ASSERT_GE(system, 0);
  EXPECT_LT(system, user);  // ordered by name without regard to case
  EXPECT_EQ(list->GetItemText(user, 1).toStdU16String(), dialogtest::Text(*w.session, dblinktext::IDS_USER));
  EXPECT_EQ(list->GetItemText(system, 1).toStdU16String(), dialogtest::Text(*w.session, dblinktext::IDS_SYSTEM));
  // The driver manager describes a data source by its driver.
  EXPECT_EQ(list->GetItemText(user, 2).toStdString(), tdb::kSqliteDriver);
  // The odbcinst tool sees the same data sources in the same files.
  const std::string listed = testsupport::RunCommand("odbcinst -q -s");
  EXPECT_NE(listed.find("[wizUserSrc]"), std::string::npos) << listed;
  EXPECT_NE(listed.find("[WizSystemSrc]"), std::string::npos) << listed;

  // The stored one is chosen at start-up, and choosing clears the stored string.
  const auto selected = list->selectionModel()->selectedRows();
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(selected.front().row(), user);
  EXPECT_TRUE(w.Settings().OdbcConnectionString.empty());
  EXPECT_TRUE(w.NextShown());
  // The string is filled again so that the check after SelectRow shows the new choice clearing it,
  // not the clearing done at start-up.
  w.Settings().OdbcConnectionString = u"DSN=wizUserSrc;";
  list->SelectRow(system);
  EXPECT_EQ(w.Settings().DSN, u"WizSystemSrc");
  EXPECT_TRUE(w.Settings().OdbcConnectionString.empty());
}

// The wizard starts with a stored name that no data source has yet, so nothing is chosen and Next
// is hidden. Once the source is in the file, reading the list again is enough to choose it,
// because the name is still in the settings.
TEST(WizardDataSources, TheLinkOpensTheUsersOdbcIniAndActivationReadsItAgain) {
  WizardOn w(Main{{"DatabaseType", "1"}, {"DSN", "AddedLater"}});
  EXPECT_FALSE(w.NextShown());
  testsupport::RecordingLauncher launcher;
  emit w.Page()->OdbcLink()->linkActivated(QStringLiteral("odbc"));
  const auto calls = launcher.WaitForCalls(1);
  const fs::path ini = dblink::UserOdbcIniPath();
  // One program start with one argument, the path of the file, is expected. That path has to be
  // the one in ODBCINI, the file the driver manager reads as well.
  EXPECT_EQ(calls, (std::vector<std::vector<std::string>>{{ini.string()}}));
  EXPECT_EQ(ini, fs::path(std::getenv("ODBCINI")));
  // The user adds a data source in the file; coming back to the wizard shows it chosen.
  testsupport::TempFolder files;
  const fs::path db = files / "later.db";
  int status = 0;
  // A real database with one table is made, so that the last part of the test can connect through
  // the new source and list "parts".
  testsupport::RunCommand("sqlite3 " + testsupport::ShellQuote(db.string()) + " 'CREATE TABLE parts(no TEXT);'", &status);
  ASSERT_EQ(status, 0);
  tdb::AddUserDataSource("AddedLater", {{"Driver", tdb::kSqliteDriver}, {"Database", db.string()}});
  // isql reaches it through the same configuration.
  testsupport::RunCommand("echo 'SELECT count(*) FROM parts' | isql -b AddedLater", &status);
  EXPECT_EQ(status, 0);
  QEvent activate(QEvent::WindowActivate);
  // sendEvent delivers the event before it returns, so the list has been read again when the next
  // line looks at it. No real window switch is needed.
  QApplication::sendEvent(w.wizard.get(), &activate);
  const QStringList names = ColumnTexts(w.Page()->DataSources(), 0);
  const auto selected = w.Page()->DataSources()->selectionModel()->selectedRows();
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(names[selected.front().row()], "AddedLater");
  EXPECT_TRUE(w.NextShown());
  // The data source connects and its tables are listed.
  w.wizard->next();
  ASSERT_EQ(w.wizard->currentId(), dblink::CDbLink_Wizard::kTablePage);
  EXPECT_EQ(wizardtest::TableNames(*w.wizard), QStringList{"parts"});
}

TEST(WizardDataSources, AMissingOdbcIniIsMadePrivateAndNoLauncherOnlyBeeps) {
  WizardOn w(Main{{"DatabaseType", "1"}});
  testsupport::TempFolder home;
  // The value is copied because the pointer from getenv may not survive the setenv below, and the
  // last line puts it back for the tests that follow. ODBCINI must be set at this point, since a
  // string cannot be built from null.
  const std::string old = std::getenv("ODBCINI");
  const fs::path fresh = home / "odbc.ini";
  ::setenv("ODBCINI", fresh.c_str(), 1);
  {
    dialogtest::BeepCounter beeps;
    // The program search path names a folder that does not exist, so no launcher can be found. The
    // click then beeps and does not create the file.
    testsupport::ScopedPath none((home / "nothing").string());
    const int rows = w.Page()->DataSources()->GetItemCount();
    w.Page()->OnOdbcLinkClick();
    EXPECT_EQ(beeps.count, 1);
    EXPECT_FALSE(fs::exists(fresh));
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(w.wizard.get(), &activate);
    // Activation reads the sources again while ODBCINI names a file that does not exist. The
    // number of rows must stay as it was.
    EXPECT_EQ(w.Page()->DataSources()->GetItemCount(), rows);
  }
  {
    // With a launcher in place the same click first makes the file, then passes it on. It is
    // empty, and only its owner may read or write it.
    testsupport::RecordingLauncher launcher;
    w.Page()->OnOdbcLinkClick();
    EXPECT_EQ(launcher.WaitForCalls(1), (std::vector<std::vector<std::string>>{{fresh.string()}}));
    struct stat st {};
    ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also holds, leaving the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 0);
  }
  ::setenv("ODBCINI", old.c_str(), 1);
}

// Next tests the connection without ever prompting; a failure shows the text IDS_CANNOTCONNECT with the caption
// IDS_ERROR and keeps the page.
void ExpectFailedTest(WizardOn& w) {
  // An ASSERT that fails leaves only this helper, not the test that called it. The caller must
  // have filled in enough for Next to be shown, or the connection is never tried.
  ASSERT_TRUE(w.NextShown());
  QString text, caption;
  // The message box is modal, so next would not return unless something closed it. The step notes
  // the text and caption, then accepts the box, and both are ready when next comes back.
  ModalSteps steps({On<QMessageBox>([&](QMessageBox* box) {
    text = box->text();
    caption = box->windowTitle();
    box->accept();
  })});
  w.wizard->next();
  EXPECT_EQ(text.toStdU16String(), dialogtest::Text(*w.session, dblinktext::IDS_CANNOTCONNECT));
  EXPECT_EQ(caption.toStdU16String(), dialogtest::Text(*w.session, dblinktext::IDS_ERROR));
  EXPECT_EQ(w.wizard->currentId(), dblink::CDbLink_Wizard::kSelectPage);
}

TEST(WizardConnectionTest, SqlServerWithoutAServerFailsWithoutPrompting) {
  // FreeTDS finds nothing listening on the loopback's port.
  WizardOn w(Main{{"DatabaseType", "8"}, {"Server", "127.0.0.1"}, {"DatabaseName", "shop"}, {"Username", "sa"}});
  w.Page()->PasswordEdit()->setText("pw");
  ExpectFailedTest(w);
}

// The file exists, so Next is shown, and its content is looked at only when the connection is
// tested.
TEST(WizardConnectionTest, AnAccessFileThatIsNoDatabaseFails) {
  testsupport::TempFolder files;
  WizardOn w(Main{{"DatabaseType", "2"}, {"Filename", files.Write("stock.mdb", "not an mdb").string()}});
  ExpectFailedTest(w);
}

}  // namespace
