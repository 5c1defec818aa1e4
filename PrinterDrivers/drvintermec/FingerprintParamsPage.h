// The Fingerprint driver's DRIVERPARAMS page (sub-code 162): its boxes and edits stand for
// the option words of the driver parameter text; every change composes the text anew into
// the host's edit, and the controls follow the text the host holds.
#pragma once
#include <QString>

#include "PrinterDrivers/drvintermec/FingerprintParamsForm.h"
#include "PrinterDrivers/framework/dialogs/DriverParamsPage.h"

class QCheckBox;
class QLabel;
class QLineEdit;

class FingerprintParamsPage : public DriverParamsPage {
 public:
  enum Id : int {
    kOptimize = 1132,
    kAutoLabel = 1133,
    kDirect = 1134,
    kAutoLabelProtocol = 1135,
    kPrintMode = 1136,
    kClock = 1137,
    kFunctionCodes = 1138,
    kRfid = 1139,
    kDeleteBitmaps = 1140,
    kDisk = 1141,
    kSkipSettings = 1142,
    kErrorDisplay = 1143,
    kPrintKey = 1144,
    kSendStart = 1145,
    kStartEdit = 1146,
    kSendStop = 1147,
    kStopLabel = 1148,
    kStopEdit = 1149,
    kDownloadTrueType = 1150,
    kPrinterTrueType = 1151,
    kInputOn = 1152,
    kProgram = 1154,
    kProgramEdit = 1155,
    kCommentEdit = 1156,
    kComment = 1157,
    kStartLabel = 2401,
  };

  FingerprintParamsPage(const PRNIO_DRIVERPARAMS& record, FpFamily family);

  QString Compose() const;
  // Sets the controls from the host's text.
  void Show();
  void Refresh() override { Show(); }

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  FpPageValues Values() const;
  void SetValues(const FpPageValues& v);
  void ShowVisibility();
  QLineEdit* Edit(int id, int length);

  QCheckBox *autoLabel_, *direct_, *protocol_, *printMode_, *optimise_, *clock_, *functionCodes_, *rfid_;
  QCheckBox *deleteBitmaps_, *disk_, *skipSettings_, *errorDisplay_, *printKey_, *inputOn_, *sendStart_, *sendStop_;
  QCheckBox *downloadTrueType_, *printerTrueType_, *program_, *comment_;
  QLineEdit *startEdit_, *stopEdit_, *programEdit_, *commentEdit_;
  QLabel *startLabel_, *stopLabel_;
  FpFamily family_;
};
