// The printer's clock, its weekly batch rollover and its time offset, with the PC's time
// and the printer's side by side.
#pragma once
#include "PrinterDrivers/framework/dialogs/DriverDialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;

namespace svc {

struct PanelSession;

class PanelTimeDialog : public DriverDialog {
 public:
  PanelTimeDialog(QWidget* parent, PanelSession& session);

  bool ClockReadable() const { return clockReadable_; }

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;
  void reject() override;

 private:
  void Tick();
  void UpdateButtons();
  bool ReadRollover();
  bool ReadOffset();
  void SetClock();
  void SetRollover();
  void SetOffset();
  void Quit();
  PanelSession& session_;
  QTimer* timer_;
  QComboBox* day_;
  QLineEdit *pc_, *printer_, *hour_, *minute_, *offsetHours_, *offsetMinutes_;
  bool clockReadable_ = false, rolloverEdited_ = false, offsetEdited_ = false, busy_ = false, ticking_ = false;
};

}  // namespace svc
