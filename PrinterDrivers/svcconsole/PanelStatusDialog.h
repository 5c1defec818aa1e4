// The printer's live status, asked again every quarter of a second while the window is open.
#pragma once
#include "PrinterDrivers/framework/dialogs/DriverDialog.h"
#include "PrinterDrivers/svcconsole/PanelStatus.h"

class QTimer;

namespace svc {

struct PanelSession;

class PanelStatusDialog : public DriverDialog {
 public:
  PanelStatusDialog(QWidget* parent, PanelSession& session);

  const PrinterStatus& Last() const { return last_; }

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  void Query();
  PanelSession& session_;
  PrinterStatus last_;
  QTimer* timer_;
};

}  // namespace svc
