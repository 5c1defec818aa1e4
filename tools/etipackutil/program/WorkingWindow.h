// The working-parameter window: the four printing energies, speed, lengths, offsets, gap
// and labels between cuts with their spin buttons, the operation mode and foil saver, read
// when it opens; the calibration commands, the serial line shown and a file sent.
#pragma once
#include <array>

#include "tools/etipackutil/program/FormWindow.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace etipack {

class Panel;
class SpinField;

class WorkingWindow : public FormWindow {
 public:
  explicit WorkingWindow(Panel& panel);

  void Receive();
  void SendFromForm();
  SpinField* Field(int id) const;

 private:
  void ShowValues() override;
  void TakeForm(PrinterRecord& r) const override;
  void SerialParameters();

  std::array<SpinField*, 12> fields_{};  // 1610-1620, then 1332
  QRadioButton *continuous_, *label_;
  QCheckBox* foil_;
  QPushButton* more_;
};

}  // namespace etipack
