// The printer's free memory and stored label formats: deleting chosen formats, clearing
// them all and resetting the printer's settings.
#pragma once
#include "PrinterDrivers/framework/dialogs/DriverDialog.h"

class QListWidget;

namespace svc {

struct PanelSession;

class PanelMemoryDialog : public DriverDialog {
 public:
  PanelMemoryDialog(QWidget* parent, PanelSession& session);

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  bool Refresh();
  void UpdateButtons();
  void ClearSelected();
  void ClearAll();
  void ResetSettings();
  bool Ask(const char* id, const std::string& text) const;
  PanelSession& session_;
  QListWidget* list_;
};

}  // namespace svc
