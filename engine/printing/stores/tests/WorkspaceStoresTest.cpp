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
#include "testsupport/TempFolder.h"

namespace fs = std::filesystem;

namespace {

std::u16string W(const fs::path& p) {
  std::string s = p.string();
  return std::u16string(s.begin(), s.end());
}

std::string Sqlite3(const fs::path& db, const std::string& sql) {
  return testsupport::RunCommand("sqlite3 " + testsupport::ShellQuote(db.string()) + " " +
                                 testsupport::ShellQuote(sql) + " 2>&1");
}

// A workspace over a temporary setup folder, as the start-up fills it.
struct TempWorkspace {
  TempWorkspace() {
    ws.WS_Init(nullptr, &setup.Data(), nullptr);
    ws.SetMainDataDir(W(tmp.path()).c_str());
    ws.WS_SetProgramLoadPath(W(tmp / "program").c_str());
    bound = ws.SqlEngine().SQL3_OpenDatabaseEngine(CSql3Engine::DefaultLibraryPath().c_str(), 0) == 1;
  }
  testsupport::TempFolder tmp;
  CSetupData setup;
  CWorkspace ws;
  bool bound = false;
};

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
  again.SqlEngine().SQL3_OpenDatabaseEngine(CSql3Engine::DefaultLibraryPath().c_str(), 0);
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
  fs::copy_file(fs::path(OVN_SOURCE_DIR) / "data/lang/OvnEng.lng", t.tmp / "OvnEng.lng");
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
