// The serial number window: a device serial number of at most 16 characters written into
// the printer.
#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace mzr {

class ToolLink;

class SerialNoWindow : public QDialog {
 public:
  explicit SerialNoWindow(ToolLink& tool, QWidget* parent = nullptr);
  QLineEdit* Number() const { return number_; }
  QPushButton* OkButton() const { return ok_; }

 private:
  ToolLink& tool_;
  QLineEdit* number_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace mzr
