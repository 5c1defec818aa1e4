// The receipt printer driver's options page that the host embeds (sub-code 162), built in
// code. It only copies values to and from its boxes; the rules are ReceiptOptionsForm's.
#pragma once
#include "PrinterDrivers/drvreceipt/ReceiptOptionsForm.h"
#include "PrinterDrivers/framework/dialogs/DriverDialog.h"
#include "PrinterDrivers/framework/dialogs/DriverParamsPage.h"

class QCheckBox;

class ReceiptParamsPage : public DriverParamsPage {
 public:
  enum Id : int { kSkipCount = 1002, kDoubleStrike = 1003, kOneByOne = 1004 };
  explicit ReceiptParamsPage(const PRNIO_DRIVERPARAMS& record);
  void Refresh() override { Show(); }
  void Show();

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  ReceiptPageValues Values() const;
  QCheckBox* Check(int id) const;
  std::string model_;
};

// The driver information dialog (DRIVERINFO): the parameter words explained.
class ReceiptInfoDialog : public DriverDialog {
 public:
  enum Id : int { kOk = 1 };
  explicit ReceiptInfoDialog(QWidget* parent);

 protected:
  void OnCommand(int id, int notify) override;
};
