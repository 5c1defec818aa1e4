// The TEC driver's options page that the host embeds (sub-code 162), built in code. It only
// copies values to and from its controls; the rules are TecOptionsForm's. "Set threshold"
// has the printer learn its photocell's threshold (AZ) on the job's port.
#pragma once
#include <functional>
#include <string>

#include "PrinterDrivers/drvtoshiba/TecOptionsForm.h"
#include "PrinterDrivers/framework/dialogs/DriverParamsPage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class TecParamsPage : public DriverParamsPage {
 public:
  enum Id : int {
    kThreshold = 3000, kOptimize = 3002, kFast = 3003, kReset = 3004, kRfid = 3005, kBrace = 3006, kMerge = 3008,
    kFormStop = 3009, kFormStopEdit = 3010, kCodePage = 3013,
  };
  // Writes one command to the job's port as the threshold set-up opens it; false when the
  // port cannot be opened or takes less.
  using Sender = std::function<bool(const std::string& command)>;
  explicit TecParamsPage(const PRNIO_DRIVERPARAMS& record, Sender threshold = {});
  void Refresh() override { Show(); }
  bool HidesHostWindows() const override { return false; }
  void Show();

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  TecPageValues Values() const;
  void SetThreshold();
  void SetValues(const TecPageValues& v);
  QCheckBox* Check(int id) const;
  QComboBox *merge_, *codePage_;
  QLineEdit* formStop_;
  QLabel* unit_;
  Sender threshold_;
};
