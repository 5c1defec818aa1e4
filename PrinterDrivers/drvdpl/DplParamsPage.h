// The DPL driver's options page (sub-code 162): its controls stand for the option words of
// the driver parameter text; every change composes the text anew into the host's edit, and
// the controls follow the text the host holds.
#pragma once
#include <QString>

#include "PrinterDrivers/drvdpl/DplParamsForm.h"
#include "PrinterDrivers/framework/dialogs/DriverParamsPage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class DplParamsPage : public DriverParamsPage {
 public:
  enum Id : int {
    kOptimize = 1300,
    kExtraMemory,
    kMonochrome,
    kFormStop,
    kFormStopEdit,
    kResolution,
    kDpiEdit,
    kSensor,
    kDotWidth,
    kDotHeight,
    kGraphicFormat,
  };

  explicit DplParamsPage(const PRNIO_DRIVERPARAMS& record);

  QString Compose() const;
  // Reads the host's text (an empty one becomes "nv" there) and sets the controls from it.
  void Show();
  void Refresh() override { Show(); }

  QLabel* DpiLabel() const { return dpiLabel_; }
  QLabel* FormStopLabel() const { return formStopLabel_; }
  QLabel* GraphicLabel() const { return graphicLabel_; }

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  DplPageValues Values() const;
  void SetValues(const DplPageValues& v);

  QCheckBox *optimise_, *memory_, *monochrome_, *formStop_;
  QLineEdit *formStopEdit_, *dpiEdit_;
  QComboBox *resolution_, *sensor_, *dotWidth_, *dotHeight_, *graphic_;
  QLabel *dpiLabel_, *formStopLabel_, *graphicLabel_;
};
