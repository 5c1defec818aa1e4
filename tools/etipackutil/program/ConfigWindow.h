// The configuration window: the labeller's E registers (mode, foil saver, photocell,
// consent, accessory, batch and applicator modes), the continuous monitor and the labels
// between cuts, read when it opens. The signal sense, the timers, the maintenance
// commands and sending open only after a password.
#pragma once
#include "tools/etipackutil/program/FormWindow.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPushButton;

namespace etipack {

class Panel;
class SpinField;

class ConfigWindow : public FormWindow {
 public:
  explicit ConfigWindow(Panel& panel);

  void Receive();
  void SendFromForm();

 private:
  void ShowValues() override;
  void TakeForm(PrinterRecord& r) const override;
  // The password first: false when the user gave up or, after three wrong entries, the
  // window is on its way back to the main window.
  bool Unlocked();

  QButtonGroup *mode_, *stop_, *batch_;
  QCheckBox *foil_, *monitor_;
  QComboBox *consent_, *accessory_, *applicator_;
  SpinField* cut_;
};

}  // namespace etipack
