// The panel as the program makes it, in a program folder of the test's own, with the
// build's labeller driver, a configuration database made by the sqlite3 tool whose
// labeller's COM1 is the labeller model on a pseudo-terminal, and the message boxes
// recorded instead of shown.
#pragma once
#include <gtest/gtest.h>

#include "modules/drivertools/prncatalog/PrnCatalog.h"
#include "platform/secret/Credential.h"
#include "testsupport/Eventually.h"
#include "tools/etipackutil/core/tests/LabellerOnLine.h"
#include "tools/etipackutil/program/Panel.h"
#include "tools/etipackutil/program/tests/ModalUser.h"

class PanelOnLine : public LabellerOnLine {
 public:
  void SetUp() override {
    LabellerOnLine::SetUp();
    port.reset();  // the panel opens the port itself
    folder.Write("module/OvnRoot.ini", "[Orvane]\nSetupFiles=" + (folder / "setup").string() + "\n");
    folder.Write("setup/Ovn.dbc.sql", Database());
    int status = 0;
    const std::string out = testsupport::RunCommand("sqlite3 " + testsupport::ShellQuote((folder / "setup/Ovn.dbc").string()) +
                                                        " < " + testsupport::ShellQuote((folder / "setup/Ovn.dbc.sql").string()),
                                                    &status);
    ASSERT_EQ(status, 0) << out;
    etipack::Panel::Start start;
    start.programFolder = folder / "program";
    std::filesystem::create_directories(start.programFolder);
    start.driverFolder = testsupport::BinDir();
    start.openCatalog = [this] { return OpenCatalogSessionIn(folder / "module"); };
    start.closeCatalog = [](void* s) { PrnCatalog_CloseSession(s); };
    start.serviceCredentialFile = ServiceFileForStart();
    panel = etipack::Panel::Create(start);
    ASSERT_TRUE(panel);
    panel->errorBox = [this](QWidget*, const QString& caption, const QString& text) {
      boxes.push_back((caption + ": " + text).toStdString());
    };
    panel->question = [this](QWidget*, const QString&, const QString& text) {
      boxes.push_back(text.toStdString());
      return answer;
    };
    panel->okCancel = [this](QWidget*, const QString&, const QString& text) {
      boxes.push_back(text.toStdString());
      return okAnswer;
    };
    panel->infoBox = [this](QWidget*, const QString& caption, const QString& text) {
      boxes.push_back((caption + ": " + text).toStdString());
    };
  }
  void TearDown() override {
    panel.reset();
    LabellerOnLine::TearDown();
  }
  virtual std::string Database() {
    return "CREATE TABLE \"Printers\" (AppName, Number, KeyName, KeyValue);" +
           Slot(0, "DRVRS485.d32", "COM1:", "38400,N,8,2", "Line 1") + Slot(1, "DrvZpl.d32", "LPT1:", "ZT410", "Shipping") +
           Slot(2, "DrvRs485.d32", "COM2:", "9600,E,7,1 B", "Line 2");
  }
  static std::string Slot(int slot, const char* driver, const char* port, const char* params, const char* description) {
    auto row = [&](const char* key, const char* value) {
      return "INSERT INTO Printers VALUES ('Config', '" + std::to_string(slot) + "', '" + key + "', '" + value + "');";
    };
    return row("DriverName", driver) + row("Port", port) + row("DriverParam", params) +
           row("PrinterDescription", description);
  }
  // Runs the window events until `done`, for at most a minute.
  static bool Until(const std::function<bool()>& done) {
    return testsupport::Eventually(
        [&] {
          QCoreApplication::processEvents();
          return done();
        },
        std::chrono::seconds(60), std::chrono::milliseconds(10));
  }
  // The service credential as the administrator's command sets it, in the test's folder.
  std::filesystem::path ServiceFile() { return folder / "secrets" / "service-credential"; }
  // Nothing: the panel takes the file the administrator's command writes.
  virtual std::optional<std::filesystem::path> ServiceFileForStart() { return ServiceFile(); }
  void SetServicePassword(const std::string& password) {
    std::filesystem::create_directories(folder / "secrets");
    ASSERT_TRUE(plat::ServiceGate(ServiceFile()).Set(password));
  }
  // How often `bytes` reached the labeller in the form of the driver's service operations,
  // which end a command with CR alone (the panel's own command lines end with CR LF).
  int SentAsService(const std::string& bytes) {
    const std::string all = peer.Received();
    int n = 0;
    for (auto at = all.find(bytes); at != std::string::npos; at = all.find(bytes, at + 1))
      if (at + bytes.size() == all.size() || all[at + bytes.size()] != '\n') ++n;
    return n;
  }
  bool Received(const std::string& line) {
    const auto lines = Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  testsupport::TempFolder folder;
  std::unique_ptr<etipack::Panel> panel;
  std::vector<std::string> boxes;
  int answer = 0;
  bool okAnswer = true;
};

// A panel window opened by its command, with a user who answers its modal boxes.
template <class Window, etipack::PanelCommand command>
class PanelWindowOnLine : public PanelOnLine {
 protected:
  Window* Open() {
    panel->Command(command);
    return dynamic_cast<Window*>(panel->OpenWindow());
  }
  ModalUser user;
};
