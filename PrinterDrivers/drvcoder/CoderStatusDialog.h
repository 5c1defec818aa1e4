// STATUS: one reading of the coder's status and counters; the status line red on white for
// an error, green for none, the rest on the dialog's yellow.
#pragma once
#include "PrinterDrivers/drvcoder/CoderServiceLink.h"
#include "PrinterDrivers/framework/dialogs/DriverDialog.h"

class QLabel;
class QPushButton;

class CoderStatusDialog : public DriverDialog {
 public:
  enum Id : int {
    kQuit = 1,
    kClock = 1290,
    kStatusLine = 1291,
    kFormatName = 1292,
    kRibbonCount = 1293,
    kLabelsOfRun = 1295,
    kResistance = 1296,
    kMaintenance = 1297,
    kSpeed = 1298,
    kPrintNumber = 1299,
    kDensity = 1300,
    kVersion = 1301,
    kMarker = 1302,
    kResistanceLabel = 1303,
    kDensityUnit = 1304,
  };
  CoderStatusDialog(QWidget* parent, CoderServiceLink& link, bool densityPercent);
  // Reads the coder once and shows what it said.
  void Refresh();

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  QLabel* Value(int id) const;
  void ShowDensity();

  CoderServiceLink& link_;
  bool percent_;
  bool marker_ = false;
};
