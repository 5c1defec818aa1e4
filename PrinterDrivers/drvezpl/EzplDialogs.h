// The EZPL driver's options page that the host embeds (sub-code 162), built in code. It only
// copies values to and from its two boxes; the rules are EzplOptionsForm's.
#pragma once
#include "PrinterDrivers/drvezpl/EzplOptionsForm.h"
#include "PrinterDrivers/framework/dialogs/DriverParamsPage.h"

class QCheckBox;

class EzplParamsPage : public DriverParamsPage {
 public:
  enum Id : int { kOptimize = 1001, kClearBuffer = 1003 };
  explicit EzplParamsPage(const PRNIO_DRIVERPARAMS& record);
  void Refresh() override { Show(); }
  void Show();

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  EzplPageValues Values() const;
  QCheckBox* Check(int id) const;
};
