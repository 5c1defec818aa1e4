// The panel's main menu: the printer found, the way to each service window behind a
// readiness check, the serial port set-up and the printer's status.
#pragma once
#include <memory>
#include <string>

#include "PrinterDrivers/framework/dialogs/DriverDialog.h"

namespace plat {
class Module;
}

namespace svc {

struct PanelSession;

// A serial port name the port set-up can change: "COM" in any case, then one or two digits.
bool IsSerialPanelPort(const std::string& name);

class PanelMainMenu : public DriverDialog {
 public:
  PanelMainMenu(QWidget* parent, PanelSession& session);
  ~PanelMainMenu() override;

  // Whether the printer reports no error; otherwise a box names its error.
  bool EnsurePrinterReady();

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  using ChangeSettings = int (*)(void* context, void* window, void* textCallback, const char* port);
  bool ReadyForService();
  PanelSession& session_;
  std::unique_ptr<plat::Module> portWizard_;
  ChangeSettings changeSettings_ = nullptr;
  std::string port_;
};

}  // namespace svc
