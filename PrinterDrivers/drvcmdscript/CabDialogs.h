// The cab driver's options page that the host embeds (sub-code 162), built in code. It only
// copies values to and from its controls; the rules are CabSettings'.
#pragma once
#include "PrinterDrivers/drvcmdscript/CabSettings.h"
#include "PrinterDrivers/framework/dialogs/DriverParamsPage.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class CabParamsPage : public DriverParamsPage {
 public:
  enum Id : int {
    kOptimize = 102, kSingleImage = 103, kPerforate = 104, kKeepHeight = 105, kXAdjust = 107, kXNegative = 109,
    kYAdjust = 111, kYNegative = 113, kBuffering = 115,
  };
  explicit CabParamsPage(const PRNIO_DRIVERPARAMS& record);
  void Refresh() override { Show(); }
  void Show();

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  CabPageValues Values() const;
  void SetValues(const CabPageValues& v);
  QCheckBox* Check(int id) const;
  QLineEdit *x_, *y_;
  QComboBox* buffering_;
};
