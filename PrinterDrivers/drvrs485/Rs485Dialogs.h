// The labeller's DRIVERPARAMS page that the host embeds, built in code with the controls'
// numbers as their names. It only copies values to and from its controls; the rules are
// those of Rs485PageForm.
#pragma once
#include "PrinterDrivers/drvrs485/Rs485PageForm.h"
#include "PrinterDrivers/framework/dialogs/DriverParamsPage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class Rs485ParamsPage : public DriverParamsPage {
 public:
  enum Id : int {
    kModel = 1074,
    kModelLabel = 1073,
    kDetected = 1115,
    kPort = 1077,
    kPortLabel = 1076,
    kSpeed = 1079,
    kSpeedLabel = 1078,
    kParity = 1081,
    kParityLabel = 1080,
    kData = 1083,
    kDataLabel = 1082,
    kStop = 1085,
    kStopLabel = 1084,
    kOptimize = 1088,
    kMillennium = 1075,
    kNoDelay = 1089,
    kLabelDelay = 1091,
    kLabelDelayEdit = 1092,
    kLabelDelayMs = 1093,
    kFormatDelay = 1094,
    kFormatDelayEdit = 1095,
    kFormatDelayMs = 1096,
    kGraphics = 1097,
    kIpConnect = 1101,
    kIpConnectEdit = 1102,
    kIpConnectMs = 1103,
    kIpStatus = 1104,
    kIpStatusEdit = 1105,
    kIpStatusMs = 1106,
    kVarDataDelay = 1107,
    kSkipReady = 1110,
    kSilent = 1090,
    kRfid = 1086,
    kTrueType = 1087,
    kNoBarcodeTable = 1108,
    kNoCounters = 1109,
    kRle = 1098,
    kNoAckWait = 1099,
    kMono = 1100,
    kDayOffset = 1111,
    kResetJob = 1112,
    kJobInfo = 1113,
    kSimulate = 1114,
  };
  // `detected`: the model letter the last job found, 0 when none.
  explicit Rs485ParamsPage(const PRNIO_DRIVERPARAMS& record, char detected = 0);
  void Refresh() override { Show(); }
  bool HidesHostWindows() const override { return false; }
  // Fills the controls from the host's text (the empty text as kRs485EmptyPageLine).
  void Show();

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  Rs485PageValues Values() const;
  void SetValues(const Rs485PageValues& v);
  void Build();
  QCheckBox* Check(int id) const;
  QLineEdit* Edit(int id) const;
  char detected_;
};
