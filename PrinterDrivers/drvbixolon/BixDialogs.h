// The SLCS driver's DRIVERPARAMS page that the host embeds (sub-code 162), built in code. It
// only copies values to and from its controls; the rules are BixParamsForm's.
#pragma once
#include "PrinterDrivers/drvbixolon/BixParamsForm.h"
#include "PrinterDrivers/framework/dialogs/DriverParamsPage.h"

class QCheckBox;
class QComboBox;

class BixParamsPage : public DriverParamsPage {
 public:
  enum Id : int { kFlash = 1614, kRfid = 1615, kBuffering = 1617, kCountry = 1619, kCodePage = 1621 };
  explicit BixParamsPage(const PRNIO_DRIVERPARAMS& record);
  void Refresh() override { Show(); }
  bool HidesHostWindows() const override { return false; }
  void Show();

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  BixPageValues Values() const;
  void SetValues(const BixPageValues& v);
  QCheckBox *flash_, *rfid_;
  QComboBox *buffering_, *country_, *codePage_;
};

// The driver information dialog (DRIVERINFO): the model's code pages ("number, name, code
// page") and country codes ("CT<n>, name").
class BixInfoDialog : public DriverDialog {
 public:
  enum Id : int { kOk = 1, kCountries = 1528, kCodePages = 1529 };
  BixInfoDialog(QWidget* parent, int codePages, int countries);

 protected:
  void OnCommand(int id, int notify) override;
};
