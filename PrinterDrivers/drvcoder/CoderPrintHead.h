// The print-head dialogs of the Configuration page: the maintenance counter and its reset,
// the head's history on the TT53 class and coders with extended status, and the head's
// resistance and serial number set (SETHEADRESISTANCE).
#pragma once
#include "PrinterDrivers/drvcoder/CoderServiceLink.h"
#include "PrinterDrivers/framework/dialogs/DriverDialog.h"

class QLabel;
class QLineEdit;
class QListWidget;

class CoderPrintHeadDialog : public DriverDialog {
 public:
  enum Id : int { kQuit = 1, kCounter = 1260, kSetResistance = 1261, kReset = 1262, kHistory = 1263 };
  // `resistanceOnly`: the counter and its reset stay disabled.
  CoderPrintHeadDialog(QWidget* parent, CoderServiceLink& link, bool resistanceOnly);

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  bool WithHistory() const;
  void FillHistory();
  CoderServiceLink& link_;
  bool resistanceOnly_;
  QLabel* counter_;
  QListWidget* history_;
};

class CoderHeadResistanceDialog : public DriverDialog {
 public:
  enum Id : int { kOk = 1, kCancel = 2, kResistance = 1310, kSerial = 1311, kLimits = 1312, kSerialRange = 1313 };
  CoderHeadResistanceDialog(QWidget* parent, CoderServiceLink& link);

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  CoderServiceLink& link_;
  QLineEdit *resistance_, *serial_;
};
