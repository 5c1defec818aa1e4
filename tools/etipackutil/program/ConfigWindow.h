// The configuration window: the labeller's E registers (mode, foil saver, photocell,
// consent, accessory, batch and applicator modes), the continuous monitor and the labels
// between cuts, read when it opens. The signal sense, the timers, the maintenance
// commands and sending open only after a password.
#pragma once
#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPushButton;

namespace etipack {

class Panel;
class SpinField;

class ConfigWindow : public QDialog {
 public:
  explicit ConfigWindow(Panel& panel);

  void Receive();
  // The form into the record without marking it changed, then sent.
  void SendFromForm();
  // The window's fields into a copy of the record, which replaces it when it differs.
  void StoreForm();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void ShowValues();
  void TakeForm(struct PrinterRecord& r) const;
  void Leave(int command);
  // The password first: false when the user gave up or, after three wrong entries, the
  // window is on its way back to the main window.
  bool Unlocked();

  Panel& panel_;
  QButtonGroup *mode_, *stop_, *batch_;
  QCheckBox *foil_, *monitor_;
  QComboBox *consent_, *accessory_, *applicator_;
  SpinField* cut_;
  QPushButton *ok_, *send_;
};

}  // namespace etipack
