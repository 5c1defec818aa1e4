// The service password, asked before the panel opens and before its memory window.
#pragma once
#include <filesystem>

#include "PrinterDrivers/framework/dialogs/DriverDialog.h"
#include "PrinterDrivers/svcconsole/PanelCredentials.h"

class QLineEdit;
class QPushButton;

namespace svc {

struct PanelSession;

class PanelPasswordDialog : public DriverDialog {
 public:
  PanelPasswordDialog(QWidget* parent, const PanelSession& session, PanelSecret which);

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  const PanelSession& session_;
  PanelSecret which_;
  int wrong_ = 0;
  QLineEdit* edit_;
  QPushButton* ok_;
};

// True when the right password was typed; a box names a lock-out or a missing set-up.
bool AskPanelPassword(QWidget* parent, const PanelSession& session, PanelSecret which);

// The box telling that the administrator has set no such password, with the command that does.
void TellPasswordNotSet(const PanelSession& session, PanelSecret which);

}  // namespace svc
