// The working-parameter window: the four printing energies, speed, lengths, offsets, gap
// and labels between cuts with their spin buttons, the operation mode and foil saver, read
// when it opens; the calibration commands, the serial line shown and a file sent.
#pragma once
#include <QDialog>
#include <array>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace etipack {

class Panel;
class SpinField;

class WorkingWindow : public QDialog {
 public:
  explicit WorkingWindow(Panel& panel);

  void Receive();
  void SendFromForm();
  void StoreForm();
  SpinField* Field(int id) const;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void ShowValues();
  void TakeForm(struct PrinterRecord& r) const;
  void Leave(int command);
  void SerialParameters();

  Panel& panel_;
  std::array<SpinField*, 12> fields_{};  // 1610-1620, then 1332
  QRadioButton *continuous_, *label_;
  QCheckBox* foil_;
  QPushButton *more_, *ok_, *send_;
};

}  // namespace etipack
