// The panel's main menu: the printer found, the way to each service window behind a
// readiness check, the serial port set-up and the printer's status.
#pragma once
#include <cstdint>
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

// The port set-up library's texts: its numbers 1500 to 1515 as the driver's texts into the
// library's buffer (the block's first word the number, the second the buffer); the length
// written, 0 for a null context, a flag other than 0 or a number outside the range.
int PortWizardText(void* context, int flag, std::intptr_t* block);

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
  friend int PortWizardText(void* context, int flag, std::intptr_t* block);
  using ChangeSettings = int (*)(void* context, void* window, void* textCallback, const char* port);
  bool ReadyForService();
  PanelSession& session_;
  std::unique_ptr<plat::Module> portWizard_;
  ChangeSettings changeSettings_ = nullptr;
  std::string port_;
};

}  // namespace svc
