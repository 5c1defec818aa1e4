// KODERPARAMS: the print delay, print signal and print enable of a continuous-motion coder,
// kept in the service settings file and sent to the coder.
#pragma once
#include <filesystem>

#include "PrinterDrivers/drvcoder/CoderServiceLink.h"
#include "PrinterDrivers/framework/dialogs/DriverDialog.h"

class QCheckBox;
class QLineEdit;

class CoderKoderParamsDialog : public DriverDialog {
 public:
  enum Id : int { kOk = 1, kCancel = 2, kDelay = 1320, kSignal = 1321, kEnable = 1322 };
  CoderKoderParamsDialog(QWidget* parent, CoderServiceLink& link, std::filesystem::path settingsFile);

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  CoderServiceLink& link_;
  std::filesystem::path file_;
  QLineEdit* delay_;
  QCheckBox *signal_, *enable_;
};
