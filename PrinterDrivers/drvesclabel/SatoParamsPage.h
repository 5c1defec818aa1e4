// The Sato driver's DRIVERPARAMS page (sub-code 162): its boxes and edits stand for the
// option words of the driver parameter text; every change composes the text anew into the
// host's edit, and the controls follow the text the host holds.
#pragma once
#include <QString>

#include "PrinterDrivers/drvesclabel/SatoParamsForm.h"
#include "PrinterDrivers/framework/dialogs/DriverParamsPage.h"

class QCheckBox;
class QLabel;
class QLineEdit;

class SatoParamsPage : public DriverParamsPage {
 public:
  enum Id : int {
    kOptimize = 2101,
    kEModel = 2102,
    kClearBefore = 2103,
    kExtraMemory = 2104,
    kClearDelay = 2105,
    kClearDelayEdit = 2106,
    kXAdjust = 2108,
    kXEdit = 2109,
    kYAdjust = 2111,
    kYEdit = 2112,
    kOldLabel = 2116,
    kClock = 2117,
    kRightJustified = 2118,
    kNoSize = 2119,
    kFlip = 2120,
    kDelay = 2121,
    kDelayEdit = 2122,
  };

  explicit SatoParamsPage(const PRNIO_DRIVERPARAMS& record);

  QString Compose() const;
  // Reads the host's text (an empty one becomes "nv" there) and sets the controls from it.
  void Show();
  void Refresh() override { Show(); }
  QLabel* ClearDelayUnit() const { return clearDelayUnit_; }

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  SatoPageValues Values() const;
  void SetValues(const SatoPageValues& v);

  QCheckBox *optimise_, *eModel_, *clearBefore_, *extraMemory_, *clearDelay_, *xAdjust_, *yAdjust_;
  QCheckBox *oldLabel_, *clock_, *rightJustified_, *noSize_, *flip_, *delay_;
  QLineEdit *clearDelayEdit_, *delayEdit_, *xEdit_, *yEdit_;
  QLabel* clearDelayUnit_;
};
