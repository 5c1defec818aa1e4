// The spooler driver's parameter dialog (sub-code 162): its controls stand for the words of
// the parameter text; every change writes the text anew into the host's edit, and the
// controls follow the text the host holds.
#pragma once
#include <QString>

#include "PrinterDrivers/framework/dialogs/DriverParamsPage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
struct WinState;

class WinParamsPage : public DriverParamsPage {
 public:
  enum Id : int {
    kColour = 1400,
    kMonochrome,
    kPrinterFonts,
    kKeepSize,
    kCopyLimit,
    kSingleImage,
    kLinesAsGraphics,
    kNbs,
    kMerge,
    kBin,
    kSelection,
    kCurrentPrinter,
  };

  WinParamsPage(const PRNIO_DRIVERPARAMS& record, WinState& state);

  QString Compose() const;
  // Reads the host's text (an empty one becomes "c nodef k" there) and sets the controls.
  void Show();
  void Refresh() override { Show(); }

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  WinState& z_;
  QRadioButton *colour_, *monochrome_;
  QCheckBox *fonts_, *keep_, *copyLimit_, *single_, *linesAsGraphics_, *nbs_;
  QComboBox *merge_, *bin_, *selection_;
  QLabel* current_;
};
