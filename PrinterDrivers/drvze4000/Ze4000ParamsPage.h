// The ZE4000 driver's options page (sub-code 162): its controls stand for the option words
// of the driver parameter text; every change composes the text anew into the host's edit.
#pragma once
#include <QString>

#include "PrinterDrivers/drvze4000/Ze4000ParamsForm.h"
#include "PrinterDrivers/framework/dialogs/DriverDialog.h"
#include "PrinterDrivers/framework/dialogs/DriverParamsPage.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// FONTCHANGE: one printer font name; OK only while it is not empty.
class Ze4000FontDialog : public DriverDialog {
 public:
  enum Id : int { kName = 130, kOk = 1 };
  Ze4000FontDialog(QWidget* parent, const QString& name);
  QString Name() const;

 protected:
  void OnCommand(int id, int notify) override;

 private:
  QLineEdit* name_;
  QPushButton* ok_;
};

class Ze4000ParamsPage : public DriverParamsPage {
 public:
  enum Id : int {
    kFonts = 125,
    kAddFont = 126,
    kChangeFont = 127,
    kDeleteFont = 128,
    kRibbon = 129,
    kRibbonEdit = 130,
    kUsb = 131,
    kStart = 132,
    kStop = 133,
    kOptimize = 134,
    kTime = 135,
    kLineBreaks = 136,
  };

  explicit Ze4000ParamsPage(const PRNIO_DRIVERPARAMS& record);

  void Show();
  void Refresh() override { Show(); }
  // The name FONTCHANGE gives (empty: cancelled); tests replace it.
  std::function<QString(const QString& current)> askFontName;

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  Ze4000PageValues Values() const;
  void SetValues(const Ze4000PageValues& v);

  QCheckBox *optimise_, *ribbon_, *usb_, *start_, *stop_, *time_, *lineBreaks_;
  QLineEdit* ribbonEdit_;
  QListWidget* fonts_;
  QPushButton *add_, *change_, *delete_;
  QWidget* fontsBox_;
};
