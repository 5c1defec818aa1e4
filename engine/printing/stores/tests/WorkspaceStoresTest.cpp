// The stores a workspace owns: opened by the printing floor, listed and searched by the
// workspace for remote clients, and the action log that the host interfaces write.
#include "engine/printing/stores/WorkspaceStores.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/hostif/AppIf.h"
#include "engine/core/setup/SetupData.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/printing/stores/tests/StoreTestSupport.h"
#include "testsupport/TempFolder.h"
#include "testsupport/host/TempWorkspace.h"
#include "testsupport/TestPaths.h"
#include "testsupport/TextConvert.h"

namespace fs = std::filesystem;

namespace {

using namespace testsupport::text;
using storetest::Sqlite3;

// Binds a further workspace's SQLite engine, as the start-up does.
bool Bind(CWorkspace& ws) {
  return ws.SqlEngine().SQL3_OpenDatabaseEngine(CSql3Engine::DefaultLibraryPath().c_str(), 0) == 1;
}

using testsupport::TempWorkspace;

}  // namespace

TEST(WorkspaceStores, OpensItsStoresFromTheSetupFolder) {
  TempWorkspace t;
  ASSERT_TRUE(t.bound);
  ASSERT_EQ(OpenStores(t.ws, W(t.tmp.path())), 1);
  ASSERT_NE(PrintersOf(t.ws), nullptr);
  ASSERT_NE(PasswordsOf(t.ws), nullptr);
  EXPECT_TRUE(fs::exists(t.tmp / "Ovn.psw"));
  EXPECT_EQ(Sqlite3(t.tmp / "Ovn.psw", "SELECT name FROM sqlite_master;"), "Passwords\n");

  for (int slot : {2, 40, 99}) {
    clsPrinterConfig* p = PrintersOf(t.ws)->GetPrinterByIndex(slot, 1);
    p->SetDriverName(u"DrvZpl.d32");
    p->SetPort(u"COM" + W(std::to_string(slot)));
    p->SetDriverParameters(u"ZT410 203dpi");
    p->SetPrinterDescription(u"Étiquettes");
  }
  ASSERT_EQ(PrintersOf(t.ws)->SavePrinters(), 1);
  EXPECT_EQ(Sqlite3(t.tmp / "Ovn.dbc", "SELECT DISTINCT Number FROM Printers ORDER BY CAST(Number AS INT);"),
            "2\n40\n99\n");

  // A second workspace reads them back.
  CWorkspace again;
  ASSERT_TRUE(Bind(again));
  ASSERT_EQ(OpenStores(again, W(t.tmp.path())), 1);
  EXPECT_EQ(PrintersOf(again)->GetNoPrintersDefined(), 3);

  char buffer[1000];
  int index = 0;
  std::vector<std::string> listed;
  while (again.EnumConfigData(buffer, sizeof buffer, &index)) listed.push_back(buffer);
  ASSERT_EQ(listed.size(), 100u);
  EXPECT_EQ(index, 100);
  EXPECT_EQ(listed[0], "[][][]");
  EXPECT_EQ(listed[40], "[COM40][DrvZpl][ZT410 203dpi]");
  EXPECT_EQ(again.EnumConfigData(buffer, sizeof buffer, &index), 0);
  EXPECT_EQ(buffer[0], 0);

  index = 99;
  ASSERT_EQ(again.ExEnumConfigData(buffer, sizeof buffer, &index), 1);
  EXPECT_EQ(std::string(buffer), "[COM99][DrvZpl][ZT410 203dpi][\xC3\x89tiquettes]");
  index = -3;
  ASSERT_EQ(again.ExEnumConfigData(buffer, sizeof buffer, &index), 1);
  EXPECT_EQ(std::string(buffer), "[][][][]");
  // A short buffer holds whole characters only.
  index = 99;
  ASSERT_EQ(again.ExEnumConfigData(buffer, 32, &index), 1);
  EXPECT_EQ(std::string(buffer), "[COM99][DrvZpl][ZT410 203dpi][");
}

TEST(WorkspaceStores, PrinterIndexFromDriverName) {
  TempWorkspace t;
  ASSERT_TRUE(t.bound);
  ASSERT_EQ(OpenStores(t.ws, W(t.tmp.path())), 1);
  PrintersOf(t.ws)->GetPrinterByIndex(3, 1)->SetDriverName(u"DrvDpl");
  PrintersOf(t.ws)->GetPrinterByIndex(8, 1)->SetDriverName(u"drvdpl");
  struct Case {
    int first;
    const char16_t* name;
    int slot;
  } cases[] = {{0, u"DRVDPL", 3}, {4, u"DrvDpl", 8}, {9, u"DrvDpl", -1}, {0, u"DrvZpl", -1}, {0, u"", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first);
    EXPECT_EQ(t.ws.CalcPrinterIndexFromDriverName(c.first, c.name), c.slot);
  }
}

TEST(WorkspaceStores, ActionLogLivesInTheSetupFolder) {
  TempWorkspace t;
  ASSERT_TRUE(t.bound);
  auto log = MakeActionLog(t.ws, 9);
  EXPECT_NE(log->LogAction(1, u"x", nullptr, nullptr, 1), 0);
  EXPECT_EQ(Sqlite3(t.tmp / "Log.dbc", "SELECT CallerID FROM Log;"), "00000009\n");
}

TEST(WorkspaceStores, LogEventWritesTheEventsTextToTheActionLog) {
  TempWorkspace t;
  ASSERT_TRUE(t.bound);
  fs::copy_file(fs::path(testsupport::SourceDir()) / "data/lang/OvnEng.lng", t.tmp / "OvnEng.lng");
  t.ws.WS_SetDllPath(W(t.tmp.path()).c_str());
  std::u16string name = u"OvnEng.lng";
  std::char_traits<char16_t>::copy(t.setup.Data().CountryDLL, name.c_str(), name.size() + 1);
  ASSERT_EQ(t.ws.LabelTools().InitLanguage(), 1);
  CAppIf plain(&t.ws, &t.setup);
  auto log = MakeActionLog(t.ws, 5);
  clsDbLogging* actionLog = log.get();
  plain.SetActionLog(std::move(log));
  EXPECT_EQ(plain.LogEvent(3, u"param"), 0);
  EXPECT_NE(plain.LogEvent(999, u"param"), 0);
  plat::HGLOBAL block = actionLog->GetActionLog(0, 10, 0);
  ASSERT_NE(block, nullptr);
  std::u16string text(static_cast<const char16_t*>(plat::GlobalLock(block)));
  plat::GlobalFree(block);
  EXPECT_NE(text.find(u"|00000005|1|999|Not connected|param|\r\n"), std::u16string::npos);
  EXPECT_EQ(text.find(u"\r\n"), text.size() - 2);  // one row only
}

namespace {
std::string OlderHex(const std::u16string& text, const std::u16string& key = CWorkspace::DefaultPasswordCodingKey()) {
  std::u16string hex = clsPasswords::ToHex(text, key);
  return std::string(hex.begin(), hex.end());
}

void WriteOlderPasswordFile(const fs::path& file, const std::u16string& key) {
  Sqlite3(file,
          "CREATE TABLE Passwords (KeyName, KeyValue);"
          "INSERT INTO Passwords VALUES ('ChangePSW', '" +
              OlderHex(u"older", key) +
              "'),"
              "('ExitPSW', '" +
              OlderHex(u"bye", key) + "'), ('ChangeEditPSW', '" + OlderHex(u"", key) +
              "'),"
              "('ChangePrintPSW', '" +
              OlderHex(u"", key) + "'), ('AlwaysPromptOpen', '" + OlderHex(u"1", key) +
              "'),"
              "('AlwaysPromptPrint', '" +
              OlderHex(u"0", key) + "');");
}
}  // namespace

// A password file of an older installation opens through the workspace: its values read
// with the coding key and are replaced by hashes at once.
TEST(WorkspaceStores, OlderPasswordFileReadsWithTheCodingKeyAndIsRehashed) {
  TempWorkspace t;
  ASSERT_TRUE(t.bound);
  WriteOlderPasswordFile(t.tmp / "Ovn.psw", CWorkspace::DefaultPasswordCodingKey());
  ASSERT_EQ(OpenStores(t.ws, W(t.tmp.path())), 1);
  clsPasswords* p = PasswordsOf(t.ws);
  EXPECT_EQ(p->CheckPassword(u"older"), 1);
  EXPECT_EQ(p->CheckPassword(u""), 0) << "the user is not locked out, nor is the password gone";
  EXPECT_EQ(p->CheckExitPassword(u"bye"), 1);
  EXPECT_EQ(p->HasEditPassword(), 0);
  EXPECT_EQ(p->GetOpenPrompt(), 1);
  EXPECT_EQ(p->GetPrintPrompt(), 0);
  EXPECT_EQ(Sqlite3(t.tmp / "Ovn.psw",
                    "SELECT KeyName, substr(KeyValue, 1, 10) FROM Passwords WHERE length(KeyValue) = 120 OR "
                    "KeyName IN ('ChangePSW', 'AlwaysPromptOpen') ORDER BY KeyName;"),
            "AlwaysPromptOpen|1\nChangePSW|$argon2id$\n");

  // Read again from the rewritten file.
  CWorkspace again;
  ASSERT_TRUE(Bind(again));
  ASSERT_EQ(OpenStores(again, W(t.tmp.path())), 1);
  EXPECT_EQ(PasswordsOf(again)->CheckPassword(u"older"), 1);
  EXPECT_EQ(PasswordsOf(again)->GetOpenPrompt(), 1);
}

// An installation with a key of its own names it in the root settings file; a file that
// does not decode with the key given is left as it is.
TEST(WorkspaceStores, CodingKeySettingAndAWrongKey) {
  TempWorkspace t;
  ASSERT_TRUE(t.bound);
  const std::u16string own = u"0123456789abcdefghijklmnopqrstuvwxyz!#$%&()*+,-./:;<=>?@[]^_";
  ASSERT_EQ(own.size(), 60u);
  auto root =
      t.tmp.Write("OvnRoot.ini", "[Orvane]\r\nPasswordCodingKey=" + std::string(own.begin(), own.end()) + "\r\n");
  EXPECT_EQ(CWorkspace::PasswordCodingKeyFromRootFile(W(root)), own);
  EXPECT_EQ(CWorkspace::PasswordCodingKeyFromRootFile(W(t.tmp / "none.ini")), CWorkspace::DefaultPasswordCodingKey());

  WriteOlderPasswordFile(t.tmp / "Ovn.psw", own);
  const std::string before = Sqlite3(t.tmp / "Ovn.psw", "SELECT * FROM Passwords;");
  ASSERT_EQ(OpenStores(t.ws, W(t.tmp.path())), 1);  // the default key: wrong for this file
  EXPECT_EQ(PasswordsOf(t.ws)->CheckPassword(u"older"), 0);
  EXPECT_EQ(Sqlite3(t.tmp / "Ovn.psw", "SELECT * FROM Passwords;"), before) << "nothing destroyed";

  CWorkspace right;
  ASSERT_TRUE(Bind(right));
  right.passwordCodingKey = CWorkspace::PasswordCodingKeyFromRootFile(W(root));
  ASSERT_EQ(OpenStores(right, W(t.tmp.path())), 1);
  EXPECT_EQ(PasswordsOf(right)->CheckPassword(u"older"), 1);
  EXPECT_EQ(PasswordsOf(right)->GetOpenPrompt(), 1);
  EXPECT_EQ(Sqlite3(t.tmp / "Ovn.psw", "SELECT COUNT(*) FROM Passwords WHERE length(KeyValue) = 120;"), "0\n");
}

// The two passwords an older installation kept in the printer definition store move to
// the password file and leave the printer store.
TEST(WorkspaceStores, LegacyPasswordsMoveOutOfThePrinterStore) {
  TempWorkspace t;
  ASSERT_TRUE(t.bound);
  {
    CWorkspace first;
    ASSERT_TRUE(Bind(first));
    ASSERT_EQ(OpenStores(first, W(t.tmp.path())), 1);  // makes both files
  }
  Sqlite3(t.tmp / "Ovn.dbc",
          "INSERT INTO Printers (AppName, Number, KeyName, KeyValue) VALUES "
          "('Password', '0', 'ChangePSW', '" +
              OlderHex(u"admin") +
              "'), "
              "('Password', '0', 'ExitPSW', '" +
              OlderHex(u"quit") + "');");
  Sqlite3(t.tmp / "Ovn.psw", "DELETE FROM Passwords;");
  ASSERT_EQ(OpenStores(t.ws, W(t.tmp.path())), 1);
  EXPECT_EQ(PasswordsOf(t.ws)->CheckPassword(u"admin"), 1);
  EXPECT_EQ(PasswordsOf(t.ws)->CheckExitPassword(u"quit"), 1);
  EXPECT_EQ(Sqlite3(t.tmp / "Ovn.dbc", "SELECT COUNT(*) FROM Printers WHERE AppName = 'Password';"), "0\n");
  EXPECT_EQ(Sqlite3(t.tmp / "Ovn.psw", "SELECT substr(KeyValue, 1, 10) FROM Passwords WHERE KeyName = 'ChangePSW';"),
            "$argon2id$\n");
}

// Legacy rows left beside a password file of its own: the password file's values count,
// and the reversible rows leave the printer store in the rewrite; with values that do not
// decode under the key, neither file changes.
TEST(WorkspaceStores, LegacyRowsBesideAPasswordFile) {
  TempWorkspace t;
  ASSERT_TRUE(t.bound);
  {
    CWorkspace first;
    ASSERT_TRUE(Bind(first));
    ASSERT_EQ(OpenStores(first, W(t.tmp.path())), 1);
  }
  const std::string legacyRows =
      "INSERT INTO Printers (AppName, Number, KeyName, KeyValue) VALUES "
      "('Password', '0', 'ChangePSW', '" +
      OlderHex(u"admin") + "');";
  const std::string countLegacy = "SELECT COUNT(*) FROM Printers WHERE AppName = 'Password';";
  Sqlite3(t.tmp / "Ovn.dbc", legacyRows);
  fs::remove(t.tmp / "Ovn.psw");
  WriteOlderPasswordFile(t.tmp / "Ovn.psw", CWorkspace::DefaultPasswordCodingKey());
  ASSERT_EQ(OpenStores(t.ws, W(t.tmp.path())), 1);
  EXPECT_EQ(PasswordsOf(t.ws)->CheckPassword(u"older"), 1);
  EXPECT_EQ(Sqlite3(t.tmp / "Ovn.dbc", countLegacy), "0\n");
  EXPECT_EQ(Sqlite3(t.tmp / "Ovn.psw", "SELECT COUNT(*) FROM Passwords WHERE length(KeyValue) = 120;"), "0\n");

  // Hashed passwords already: the legacy rows still go, the passwords stay.
  Sqlite3(t.tmp / "Ovn.dbc", legacyRows);
  CWorkspace hashed;
  ASSERT_TRUE(Bind(hashed));
  ASSERT_EQ(OpenStores(hashed, W(t.tmp.path())), 1);
  EXPECT_EQ(PasswordsOf(hashed)->CheckPassword(u"older"), 1);
  EXPECT_EQ(Sqlite3(t.tmp / "Ovn.dbc", countLegacy), "0\n");

  // Values that do not decode under the key: both files stay as they are.
  Sqlite3(t.tmp / "Ovn.dbc", legacyRows);
  fs::remove(t.tmp / "Ovn.psw");
  WriteOlderPasswordFile(t.tmp / "Ovn.psw", u"another key entirely, sixty characters long for the old form!");
  const std::string before = Sqlite3(t.tmp / "Ovn.psw", "SELECT * FROM Passwords;");
  CWorkspace wrong;
  ASSERT_TRUE(Bind(wrong));
  ASSERT_EQ(OpenStores(wrong, W(t.tmp.path())), 1);
  EXPECT_EQ(Sqlite3(t.tmp / "Ovn.psw", "SELECT * FROM Passwords;"), before);
  EXPECT_EQ(Sqlite3(t.tmp / "Ovn.dbc", countLegacy), "1\n");
}
