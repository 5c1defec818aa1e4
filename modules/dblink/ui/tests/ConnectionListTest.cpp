// The connection list: its buttons, names and files, and the whole road a new user takes
// from DbCon_StartWizard to a finished SQLite connection, read back with sqlite3.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include "modules/dblink/entry/DbCon.h"
#include "modules/dblink/entry/DbConSession.h"
#include "modules/dblink/ui/ConnectionListDialog.h"
#include "modules/dblink/ui/ConnectionWizard.h"
#include "modules/dblink/ui/NewConnectionNameDialog.h"
#include "modules/dblink/ui/WizardConnection.h"
#include "modules/dblink/ui/tests/DialogTestEnv.h"
#include "modules/dblink/ui/tests/WizardTestUtil.h"
#include "platform/file/FileIO.h"
#include "platform/module/Module.h"
#include "testsupport/RecordingLauncher.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/db/ConnectionFile.h"
#include "testsupport/db/OdbcTestConfig.h"

namespace {

namespace fs = std::filesystem;
namespace tdb = testsupport::db;
using dialogtest::ModalSteps;
using dialogtest::On;

QStringList Names(QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

// Posts the click instead of making it at once. A step whose click opens another modal dialog can
// then return before that dialog starts its own event loop. The button is the timer's context, so
// a destroyed button is not clicked.
void Click(QAbstractButton* b) {
  QTimer::singleShot(0, b, [b] { b->click(); });
}

// A connection folder with empty connection files of these names, written in this order.
fs::path FolderWith(const testsupport::TempFolder& tmp, const std::vector<std::string>& names) {
  fs::path conns = tmp / "DbSetup";
  fs::create_directories(conns);
  for (const auto& n : names) {
    std::string error;
    // Type 16 is the kind the wizard test below chooses for its SQLite file. The check is an
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(tdb::WriteConnectionFile(conns, n, {{"DatabaseType", "16"}}, {}, &error)) << error;
  }
  return conns;
}

TEST(ConnectionList, EntriesAreSortedWhateverTheFileOrder) {
  testsupport::TempFolder tmp;
  auto session = dialogtest::MakeSession(FolderWith(tmp, {"beta", "Gamma", "alpha", "Delta"}));
  dblink::CDlgConnections dialog(*session, u"Gamma");
  dialog.Prepare();
  // The order ignores case: a plain comparison of character codes would put Delta and Gamma before
  // alpha and beta. The name given to the constructor comes up selected.
  EXPECT_EQ(Names(dialog.List()), (QStringList{"alpha", "beta", "Delta", "Gamma"}));
  ASSERT_EQ(dialog.List()->selectedItems().size(), 1);
  EXPECT_EQ(dialog.List()->selectedItems().front()->text(), "Gamma");
  EXPECT_TRUE(dialog.EditButton()->isEnabled());
}

TEST(ConnectionList, EmptyListDisablesEveryButtonThatNeedsASelection) {
  testsupport::TempFolder tmp;
  auto session = dialogtest::MakeSession(FolderWith(tmp, {}));
  session->wizardFlag = 1;  // the caller allows Unselect
  dblink::CDlgConnections dialog(*session, u"");
  dialog.Prepare();
  EXPECT_EQ(dialog.List()->count(), 0);
  for (QPushButton* b : {dialog.EditButton(), dialog.SaveAsButton(), dialog.DeleteButton(), dialog.InfoButton(),
                         dialog.UnselectButton()})
    EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
  // The flag decides whether Unselect is there at all, and the selection decides whether it is
  // enabled. Here it is present but disabled.
  EXPECT_FALSE(dialog.UnselectButton()->isHidden());
  EXPECT_TRUE(dialog.NewButton()->isEnabled());
  // Without a selection the operations beep, Info stays silent.
  dialogtest::BeepCounter beeps;
  dialog.OnEdit();
  dialog.OnSaveAs();
  dialog.OnDelete();
  dialog.OnInfo();
  EXPECT_EQ(beeps.count, 3);
}

TEST(ConnectionList, OkHandsBackTheSelectionOrNothingAndCancelHandsBackNothing) {
  dialogtest::EnsureApp();
  dblink::RegisterConnectionListDialog();
  testsupport::TempFolder tmp;
  auto session = dialogtest::MakeSession(FolderWith(tmp, {"One", "Two"}));
  // The name goes in as Two and comes back through the same variable. OK after Unselect gives
  // result 1 with an empty name, so a caller can tell "no connection wanted" from a cancel, which
  // gives 0 and leaves the name alone.
  struct Case {
    const char* name;
    bool unselect;
    bool ok;
    int result;
    std::u16string expected;
  } cases[] = {
      {"ok keeps the selection", false, true, 1, u"Two"},
      {"ok without a selection", true, true, 1, u""},
      {"cancel", false, false, 0, u"Two"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The step is queued before the dialog runs, because RunConnectionListDialog returns only once
    // the dialog has been closed.
    ModalSteps steps({On<dblink::CDlgConnections>([&](dblink::CDlgConnections* d) {
      if (c.unselect) d->OnUnselect();
      if (c.ok)
        d->OkButton()->click();
      else
        d->CancelButton()->click();
    })});
    std::u16string name = u"Two";
    EXPECT_EQ(dblink::RunConnectionListDialog(*session, nullptr, name), c.result);
    EXPECT_EQ(name, c.expected);
  }
}

TEST(ConnectionList, OkWritesTheLogSwitchAndCancelWritesNothing) {
  testsupport::TempFolder tmp;
  fs::path conns = FolderWith(tmp, {"One"});
  fs::path ini = conns / "DbLink.ini";
  for (bool cancel : {true, false}) {
    for (bool on : {true, false}) {
      SCOPED_TRACE(std::string(cancel ? "cancel " : "ok ") + (on ? "on" : "off"));
      // Each round starts without the file and with a new session, so a file or a switch value
      // found afterwards comes from this round alone.
      fs::remove(ini);
      auto session = dialogtest::MakeSession(conns);
      dblink::CDlgConnections dialog(*session, u"One");
      dialog.Prepare();
      dialog.LogBox()->setChecked(on);
      if (cancel) {
        dialog.reject();
        EXPECT_FALSE(fs::exists(ini));
        continue;
      }
      dialog.accept();
      // The command drops carriage returns and prints from the [Settings] line up to the next
      // section line, if there is one. The exact comparison therefore also shows that Log is the
      // only entry and that no other section follows.
      EXPECT_EQ(testsupport::RunCommand("tr -d '\\r' < " + testsupport::ShellQuote(ini.string()) + " | sed -n '/^\\[Settings\\]/,/^\\[/p'"),
                std::string("[Settings]\n") + (on ? "Log=1\n" : "Log=0\n"));
      EXPECT_EQ(session->logSwitch, on ? 1 : 0);
    }
  }
}

TEST(ConnectionList, NewThenCancelInTheWizardLeavesNeitherFileNorEntry) {
  testsupport::TempFolder tmp;
  fs::path conns = FolderWith(tmp, {"One"});
  auto session = dialogtest::MakeSession(conns);
  dblink::CDlgConnections dialog(*session, u"One");
  dialog.Prepare();
  bool fileWhileEditing = false;
  ModalSteps steps({
      On<dblink::NewConnectionNameDialog>([](dblink::NewConnectionNameDialog* names) {
        names->NameEdit()->setText("Temp");
        names->OkButton()->click();
      }),
      On<dblink::CDbLink_Wizard>([&](dblink::CDbLink_Wizard* wizard) {
        // The connection file is already there while the wizard edits it. Cancelling has to remove
        // it again, or an abandoned connection would stay behind in the folder.
        fileWhileEditing = fs::exists(conns / "Temp.dbset");
        wizard->reject();
      }),
  });
  dialog.OnNew();
  // Both dialogs must have appeared, otherwise the missing file would prove nothing.
  EXPECT_EQ(steps.Ran(), 2u);
  EXPECT_TRUE(fileWhileEditing);
  EXPECT_FALSE(fs::exists(conns / "Temp.dbset"));
  EXPECT_EQ(Names(dialog.List()), QStringList{"One"});
}

TEST(ConnectionList, SaveAsRefusesAnExistingNameAndNeverReplacesAFile) {
  testsupport::TempFolder tmp;
  fs::path conns = FolderWith(tmp, {"One", "Two"});
  auto session = dialogtest::MakeSession(conns);
  dblink::CDlgConnections dialog(*session, u"One");
  dialog.Prepare();
  dialogtest::MessageBoxes boxes;
  dialogtest::BeepCounter beeps;
  // A listed name in any case is refused by the name dialog, which stays open.
  bool stillOpen = false;
  ModalSteps refused({On<dblink::NewConnectionNameDialog>([&](dblink::NewConnectionNameDialog* names) {
    // The name differs from the listed Two only in case and must still count as taken.
    names->NameEdit()->setText("tWO");
    names->OkButton()->click();
    // Visibility is read right after the click on OK, while the step is still running. The reject
    // that follows is needed because the refused dialog stays open and OnSaveAs would not return.
    stillOpen = names->isVisible();
    names->reject();
  })});
  dialog.OnSaveAs();
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(boxes.texts.size(), 1u);

  // A file that is not listed but exists anyway is not replaced: the copy beeps.
  const std::string before = testsupport::ReadAll(conns / "Two.dbset");
  // The file is made after Prepare has filled the list, so the name dialog does not know Three and
  // lets it through. Only the copy itself can then notice the existing file.
  fs::copy_file(conns / "Two.dbset", conns / "Three.dbset");
  ModalSteps copy({On<dblink::NewConnectionNameDialog>([&](dblink::NewConnectionNameDialog* names) {
    names->NameEdit()->setText("Three");
    names->OkButton()->click();
  })});
  dialog.OnSaveAs();
  // One beep in total: the refused tWO brought a message box and no beep, the refused copy a beep.
  EXPECT_EQ(beeps.count, 1);
  EXPECT_EQ(Names(dialog.List()), (QStringList{"One", "Two"}));
  EXPECT_EQ(testsupport::ReadAll(conns / "Three.dbset"), before);

  // A new name copies the file, and the copy is listed and chosen.
  ModalSteps fresh({On<dblink::NewConnectionNameDialog>([&](dblink::NewConnectionNameDialog* names) {
    names->NameEdit()->setText("Four");
    names->OkButton()->click();
  })});
  // OnSaveAs copies the selected connection, so One is selected here to fix which file the copy is
  // compared with.
  dialog.List()->setCurrentRow(0);
  dialog.OnSaveAs();
  EXPECT_EQ(testsupport::ReadAll(conns / "Four.dbset"), testsupport::ReadAll(conns / "One.dbset"));
  // The copy becomes the current connection as well as the selected entry, so OK would hand back
  // Four.
  EXPECT_EQ(dialog.currentName, u"Four");
  EXPECT_EQ(dialog.List()->selectedItems().front()->text(), "Four");
}

TEST(ConnectionList, NamesThatLeaveTheFolderAreNotTaken) {
  testsupport::TempFolder tmp;
  fs::path conns = FolderWith(tmp, {"One"});
  auto session = dialogtest::MakeSession(conns);
  // The names hold a path separator, a parent folder, a backslash or a control character. OK stays
  // disabled for each of them, so none can be confirmed as a file name.
  for (const char* bad : {"../Out", "a/b", "..", "x\\y", "tab\tname"}) {
    SCOPED_TRACE(bad);
    dblink::NewConnectionNameDialog names(*session, {"One"});
    names.Prepare();
    names.NameEdit()->setText(QString::fromUtf8(bad));
    EXPECT_FALSE(names.OkButton()->isEnabled());
  }
  // Joined to the connection folder, ../Out would land one level up, which is here.
  EXPECT_FALSE(fs::exists(tmp / "Out.dbset"));
}

TEST(ConnectionList, DeleteAsksAndRemovesTheFile) {
  testsupport::TempFolder tmp;
  fs::path conns = FolderWith(tmp, {"One", "Two"});
  auto session = dialogtest::MakeSession(conns);
  dblink::CDlgConnections dialog(*session, u"Two");
  dialog.Prepare();
  QString asked;
  ModalSteps steps({On<QMessageBox>([&](QMessageBox* box) {
    asked = box->text();
    // Ends the box with the Yes result, as if the user had agreed. Without an answer OnDelete
    // would keep waiting.
    box->done(QMessageBox::Yes);
  })});
  dialog.OnDelete();
  // The question names the connection about to be deleted, in quotes at its end.
  EXPECT_TRUE(asked.endsWith(": \"Two\"")) << asked.toStdString();
  EXPECT_FALSE(fs::exists(conns / "Two.dbset"));
  EXPECT_EQ(Names(dialog.List()), QStringList{"One"});
  // The deleted name must not stay current, or the dialog could hand back a connection that no
  // longer exists.
  EXPECT_TRUE(dialog.currentName.empty());
}

// The road a new user takes: the entry point, New, a name, the SQLite kind with a real
// file, Next (the connection test lists the tables), columns B and D, Finish, OK.
TEST(ConnectionList, WholeRoadFromStartWizardToAFinishedSqliteConnection) {
  tdb::UseTestOdbcConfig();
  dialogtest::EnsureApp();
  // The loaded module registers its list by itself; here the dialog is linked into the test, so it
  // is registered by hand before DbCon_StartWizard needs it.
  dblink::RegisterConnectionListDialog();
  testsupport::TempFolder tmp;
  fs::path conns = FolderWith(tmp, {});
  fs::path db = tmp / "shop.db";
  int status = 0;
  // The shell's single quotes enclose the whole SQL text, so the values are written in double
  // quotes. SQLite reads those as strings when they name no column.
  testsupport::RunCommand("sqlite3 " + testsupport::ShellQuote(db.string()) +
                              " 'CREATE TABLE items(A TEXT, B TEXT, C INTEGER, D REAL, E TEXT);"
                              " INSERT INTO items VALUES (\"a\", \"b\", 3, 4.5, \"e\");'",
                          &status);
  ASSERT_EQ(status, 0);

  DbConHandle h = DbCon_OpenSessionEx(0, 0, nullptr, plat::WideFromPath(conns).c_str(),
                                      plat::WideFromPath(testsupport::BinDir()).c_str());
  ASSERT_NE(h, nullptr);
  DbCon_SetLanguage(h, u"ENG");
  QStringList listed;
  QString selectedAfter;
  // The steps are taken in this order, one for each window as it comes up. The list and the wizard
  // occur twice because the dialogs opened from them need their own steps before the outer window
  // can go on.
  ModalSteps steps({
      On<dblink::CDlgConnections>([](dblink::CDlgConnections* list) {
        // A direct click would run the name dialog and the wizard inside this step, so it is
        // posted.
        Click(list->NewButton());
      }),
      On<dblink::NewConnectionNameDialog>([](dblink::NewConnectionNameDialog* names) {
        names->NameEdit()->setText("Conn1");
        names->OkButton()->click();
      }),
      On<dblink::CDbLink_Wizard>([](dblink::CDbLink_Wizard* wizard) {
        // A new connection has no kind: no Next until one is chosen.
        EXPECT_TRUE(wizard->button(QWizard::NextButton)->isHidden());
        wizardtest::ChooseKind(*wizard, 16);  // the file dialog opens at once
      }),
      On<QFileDialog>([&](QFileDialog* w) { wizardtest::AnswerFileDialog(w, db); }),
      On<dblink::CDbLink_Wizard>([](dblink::CDbLink_Wizard* wizard) {
        EXPECT_FALSE(wizard->button(QWizard::NextButton)->isHidden());
        wizard->next();
        ASSERT_EQ(wizard->currentId(), dblink::CDbLink_Wizard::kTablePage);
        EXPECT_EQ(wizardtest::TableNames(*wizard), QStringList{"items"});
        wizardtest::ChooseColumns(*wizard, {"B", "D"});
        wizard->button(QWizard::FinishButton)->click();
      }),
      On<dblink::CDlgConnections>([&](dblink::CDlgConnections* list) {
        // The entries are read before OK, because the dialog is finished by the time
        // DbCon_StartWizard returns.
        listed = Names(list->List());
        if (!list->List()->selectedItems().isEmpty()) selectedAfter = list->List()->selectedItems().front()->text();
        list->OkButton()->click();
      }),
  });
  // The buffer starts empty, so no connection is preselected, and the chosen name is written back
  // into it.
  char16_t name[DBCON_NAME_BUFFER_CHARS] = u"";
  EXPECT_EQ(DbCon_StartWizard(h, name, 0, 0), 1);
  // Six windows were answered, so no stage of the road was left out.
  EXPECT_EQ(steps.Ran(), 6u);
  EXPECT_EQ(std::u16string(name), u"Conn1");
  EXPECT_EQ(listed, QStringList{"Conn1"});
  EXPECT_EQ(selectedAfter, "Conn1");
  // The session is closed before the file is read, so sqlite3 sees what reached the disk and not
  // something the session still holds.
  DbCon_CloseSession(h);

  const std::string file = testsupport::ShellQuote((conns / "Conn1.dbset").string());
  // The sqlite3 program reads the file independently of the code under test. Sorting by character
  // code puts TableType before Tables, since a capital T comes before a small s.
  EXPECT_EQ(testsupport::RunCommand("sqlite3 " + file +
                                    " \"SELECT Main_Name || '=' || Main_Value FROM Main WHERE Main_Name IN "
                                    "('DatabaseType','Filename','Tables','SelectQuery','TableType') ORDER BY Main_Name\""),
            "DatabaseType=16\nFilename=" + db.string() + "\nSelectQuery=\nTableType=0\nTables=items\n");
  // The keys are cast to numbers because as text 10 would sort before 2. The chosen columns are
  // numbered from 1 in table order, so B and D get 1 and 2 although they are the second and fourth
  // columns.
  EXPECT_EQ(testsupport::RunCommand("sqlite3 " + file +
                                    " \"SELECT Columns_Key || ':' || Columns_Value FROM Columns WHERE Columns_Name = 'Name'"
                                    " ORDER BY CAST(Columns_Key AS INTEGER)\""),
            "1:B\n2:D\n");
  struct stat st {};
  ASSERT_EQ(::stat((conns / "Conn1.dbset").c_str(), &st), 0);
  // The mask drops the file type bits. What remains must be read and write for the owner and
  // nothing for anyone else, as the saved settings may hold login data.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The module as its callers load it: DbCon_StartWizard opens the list it registered when
// it was loaded, modally on the caller's thread.
TEST(ConnectionList, TheLoadedModuleOpensItsListFromStartWizard) {
  dialogtest::EnsureApp();
  tdb::UseTestOdbcConfig();
  testsupport::TempFolder tmp;
  fs::path conns = FolderWith(tmp, {"One", "Two"});
  const fs::path file = fs::path(testsupport::BinDir()) / "DbLink.so";
  // Mapped to the end of the process, as the module test keeps it for the leak check.
  ASSERT_NE(dlopen(file.c_str(), RTLD_NOW | RTLD_NODELETE), nullptr) << dlerror();
  std::string error;
  auto module = plat::Module::Open(file, &error);
  ASSERT_NE(module, nullptr) << error;
  // The pointer types come from the declarations in the header, so the calls through the loaded
  // module follow the declared signatures although the functions are looked up by name.
  auto open = module->Get<decltype(&DbCon_OpenSessionEx)>("DbCon_OpenSessionEx");
  auto language = module->Get<decltype(&DbCon_SetLanguage)>("DbCon_SetLanguage");
  auto start = module->Get<decltype(&DbCon_StartWizard)>("DbCon_StartWizard");
  auto close = module->Get<decltype(&DbCon_CloseSession)>("DbCon_CloseSession");
  DbConHandle h = open(0, 0, nullptr, plat::WideFromPath(conns).c_str(), plat::WideFromPath(testsupport::BinDir()).c_str());
  ASSERT_NE(h, nullptr);
  language(h, u"ENG");
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "ok" : "cancel");
    QString title;
    // The step takes any dialog and uses only its title and its ending, so it needs nothing from
    // the list's own class.
    ModalSteps steps({On<QDialog>([&](QDialog* d) {
      title = d->windowTitle();
      if (ok)
        d->accept();
      else
        d->reject();
    })});
    char16_t name[DBCON_NAME_BUFFER_CHARS] = u"Two";
    EXPECT_EQ(start(h, name, 0, 0), ok ? 1 : 0);
    EXPECT_EQ(steps.Ran(), 1u);
    EXPECT_EQ(title, "Database connections");
    // The name stays Two both ways: a cancel leaves the buffer alone, and OK hands back the entry
    // that was preselected.
    EXPECT_EQ(std::u16string(name), u"Two");
  }
  close(h);
}

// F1 opens the help page of the window's topic through the desktop's opener.
TEST(ConnectionList, F1OpensTheTopicOfTheListAndOfEachWizardPage) {
  testsupport::TempFolder tmp;
  fs::path conns = FolderWith(tmp, {"One"});
  auto session = dialogtest::MakeSession(conns);
  // The launcher has to exist before the first key press, as it records the calls that open a help
  // page.
  testsupport::RecordingLauncher launcher;
  const std::string help = testsupport::BinDir() + "/help/ENG/";
  dblink::CDlgConnections dialog(*session, u"One");
  dialog.Prepare();
  QTest::keyClick(&dialog, Qt::Key_F1);
  // The test waits until the call has been recorded and then compares the latest one: the page of
  // the list's topic in the help folder of the language.
  EXPECT_EQ(launcher.WaitForCalls(1).back(), std::vector<std::string>{help + "3001.html"});
  dblink::CDbLink_Wizard wizard("Test", *session);
  wizard.Connection().Load(u"One");
  wizard.Prepare();
  wizard.show();
  QTest::keyClick(&wizard, Qt::Key_F1);
  // Two calls are awaited because the list's page is still recorded. The latest must be the topic
  // of the page the wizard starts on, not that of the list.
  EXPECT_EQ(launcher.WaitForCalls(2).back(), std::vector<std::string>{help + "3004.html"});
}

}  // namespace
