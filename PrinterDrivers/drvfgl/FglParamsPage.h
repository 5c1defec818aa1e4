// DRIVERPARAMS: the FGL driver's option words as check boxes and lists, embedded in the
// host's printer set-up page. Each change rewrites the host's option text and reads it back,
// so the controls always show what the option parser makes of the text.
#pragma once
#include <functional>
#include <string>

#include "PrinterDrivers/framework/dialogs/DriverParamsPage.h"

class QCheckBox;
class QComboBox;

class FglParamsPage : public DriverParamsPage {
 public:
  enum Id : int {
    kRfid = 1007, kSmartBoard = 1010, kAskCardType = 13098, kLockLabel = 1011, kLock = 1012,
    kCardTypeLabel = 1016, kCardType = 1017, kRfidGroup = 1018, kMag = 1008, kMagOptionsLabel = 1004,
    kMagOptions = 1005, kNoMagConfig = 1006, kMagGroup = 1013, kWidthLabel = 1014, kWidth = 1015,
    kGraphicsLabel = 1002, kGraphics = 1003,
  };
  // `parsed` receives every option text the page reads or writes (the model word first).
  FglParamsPage(const PRNIO_DRIVERPARAMS& record, std::function<void(const std::string&)> parsed);

  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;
  void Refresh() override { Show(); }

 private:
  void Show();   // the controls from the host's text
  void Build();  // the host's text from the controls, then read back
  QCheckBox* Check(int id) const;
  QComboBox* List(int id) const;
  std::function<void(const std::string&)> parsed_;
  bool rfidModel_ = false;
  int widthOptions_ = 0;
};
