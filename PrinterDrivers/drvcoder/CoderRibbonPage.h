// PS_RIBBON, the sheet's Ribbon page: the ribbon's length and warning length read from the
// coder, reset, set to the default, sent, and the ribbon counter restored.
#pragma once
#include "PrinterDrivers/drvcoder/CoderServiceSheet.h"

class QLineEdit;

class CoderRibbonPage : public DriverDialog {
 public:
  enum Id : int {
    kStatusLine = 1199,
    kSend = 1206,
    kWarning = 1219,
    kLength = 1220,
    kReset = 1226,
    kDefault = 1236,
    kRestore = 1238,
  };
  CoderRibbonPage(QWidget* parent, CoderSheetState& state);

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  void ShowValues();
  void Reset();
  void Send();
  void Restore();

  CoderSheetState& state_;
  QLabel* status_;
  QLineEdit *warning_, *length_;
};
