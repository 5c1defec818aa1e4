// EtipackUtil started as a user starts it, on an X server of the test's own: from a program
// folder holding the program, the labeller driver and the catalogue as the build made them,
// with the configuration database of a fixture setup folder.
#include <gtest/gtest.h>

#include <csignal>

#include "testsupport/ChildProcess.h"
#include "testsupport/Eventually.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"
#include "testsupport/VirtualDisplay.h"

namespace {

namespace fs = std::filesystem;

std::string WindowWithTitle(const testsupport::VirtualDisplay& d, const std::string& title) {
  const std::string tree = testsupport::RunCommand("DISPLAY=" + d.Name() + " xwininfo -root -tree 2>/dev/null");
  return tree.find("\"" + title + "\"") == std::string::npos ? std::string() : title;
}

// The build's files linked into the folder, so the program and its modules find the
// folder's settings beside themselves.
void Install(const fs::path& program) {
  fs::create_directories(program);
  for (const char* file : {"EtipackUtil", "DrvRs485.d32", "Rs485Dialogs.so", "PrnCatalog.so", "EtipackTexts.lng"})
    fs::create_hard_link(fs::path(testsupport::BinDir()) / file, program / file);
}

void Database(const fs::path& db) {
  auto row = [](int slot, const char* key, const char* value) {
    return "INSERT INTO Printers VALUES ('Config', '" + std::to_string(slot) + "', '" + key + "', '" + value + "');";
  };
  const std::string sql = "CREATE TABLE \"Printers\" (AppName, Number, KeyName, KeyValue);" +
                          row(0, "DriverName", "DRVRS485.d32") + row(0, "Port", "COM1:") +
                          row(1, "DriverName", "DrvZpl.d32") + row(1, "Port", "LPT1:") +
                          row(2, "DriverName", "DRVRS485.d32") + row(2, "Port", "COM2:");
  int status = 0;
  const std::string out = testsupport::RunCommand(
      "sqlite3 " + testsupport::ShellQuote(db.string()) + " " + testsupport::ShellQuote(sql), &status);
  ASSERT_EQ(status, 0) << out;
}

TEST(EtipackProgram, StartsWithTheMainWindowInTheSetupsLanguage) {
  testsupport::VirtualDisplay display;
  ASSERT_TRUE(display.ready);
  struct Case {
    const char* name;
    bool shared;
    const char* country;
    const char* title;
  };
  const Case cases[] = {
      {"a master setup: label.ini", false, "eng.lng", "Labeller panel - COM1"},
      {"a shared setup: the prefix skipped", true, "ovndem.lng", "Etikettierer-Panel - COM1"},
      {"a shared setup: DEU is English", true, "ovnDEU.lng", "Labeller panel - COM1"},
      {"Italian", false, "ita.lng", "Pannello etichettatrice - COM1"},
      {"French", false, "FRE.LNG", "Panneau d'étiqueteuse - COM1"},
      {"Spanish", true, "ovnspa.lng", "Panel de etiquetadora - COM1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempFolder tmp;
    const fs::path program = tmp / "program", setup = tmp / "setup";
    Install(program);
    tmp.Write("program/OvnRoot.ini", "[Orvane]\nSetupFiles=" + setup.string() + "\n");
    if (!c.shared) tmp.Write("program/OVMaster.ini", "[Orvane]\nSetupFiles=" + setup.string() + "\n");
    tmp.Write("setup/Ovn.ini", "[DIRECTORIES]\nConfigFileDirectory=\n");
    tmp.Write(c.shared ? "setup/ovn.ini" : "setup/label.ini", std::string("[Language]\nCountryDLL=") + c.country + "\n");
    Database(setup / "Ovn.dbc");
    fs::create_directories(tmp / "run");
    fs::permissions(tmp / "run", fs::perms::owner_all);
    tmp.Write("lsan.supp", "leak:libfontconfig\nleak:libQt6\nleak:libdbus\nleak:libxcb\nleak:libX11\n");
    testsupport::ChildProcess panel({"/usr/bin/env", "LSAN_OPTIONS=suppressions=" + (tmp / "lsan.supp").string(),
                                     "XDG_RUNTIME_DIR=" + (tmp / "run").string(), "DISPLAY=" + display.Name(),
                                     "QT_QPA_PLATFORM=xcb", (program / "EtipackUtil").string()});
    ASSERT_TRUE(panel.Started());
    EXPECT_TRUE(testsupport::Eventually([&] { return !WindowWithTitle(display, c.title).empty(); },
                                        std::chrono::seconds(60), std::chrono::milliseconds(200)));
    EXPECT_TRUE(panel.Signal(SIGTERM));
    panel.Wait();
  }
}

}  // namespace
