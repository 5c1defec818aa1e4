// What the configuration and working-parameter windows share: the labeller's values read
// into the record and shown, the form taken into the record (marked changed when it
// differs), sent, and the question about unsent changes when the window is left.
#pragma once
#include <QDialog>
#include <functional>

#include "tools/etipackutil/core/LabellerCommands.h"

class QPushButton;

namespace etipack {

class Panel;

class FormWindow : public QDialog {
 public:
  FormWindow(Panel& panel, const char* name);
  // The window's fields into a copy of the record, which replaces it when it differs.
  void StoreForm();

 protected:
  using Read = std::function<bool(LabellerCommands&, PrinterRecord&)>;
  using Send = std::function<SendResult(LabellerCommands&, const PrinterRecord&)>;
  // After the readiness check, with the port open for the read alone; then shown.
  void ReceiveWith(const Read& read);
  // The form straight into the record (not marked changed), then sent.
  void SendFormWith(const Send& send);
  void Leave(int command);
  void closeEvent(QCloseEvent* e) override;
  virtual void ShowValues() = 0;
  virtual void TakeForm(PrinterRecord& r) const = 0;

  Panel& panel_;
  QPushButton *ok_ = nullptr, *send_ = nullptr;
};

}  // namespace etipack
