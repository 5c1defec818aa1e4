// The free rotation of the selected field: an angle of 0 to 359 degrees.
#pragma once
#include <QDialog>

class QLineEdit;
class QSpinBox;

namespace designer {

class DialogHost;

class CDlgGetRotation : public QDialog {
 public:
  static constexpr int kDialogId = 355;
  // `angle`: read on opening, written on OK. `view`: the label's view window the dialog
  // sits on (none: placed by the desktop).
  CDlgGetRotation(int& angle, const DialogHost& host, QWidget* view = nullptr, QWidget* parent = nullptr);
  QSpinBox* Angle() const { return angle_; }
  QLineEdit* AngleText() const;
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Place();
  int& value_;
  QWidget* view_;
  QSpinBox* angle_;
};

}  // namespace designer
