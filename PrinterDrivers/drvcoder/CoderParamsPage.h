// The coder's options page (sub-code 162): its controls stand for the option words of the
// driver parameter text; every change composes the text anew into the host's edit.
#pragma once
#include <QString>
#include <functional>

#include "PrinterDrivers/drvcoder/CoderParamsForm.h"
#include "PrinterDrivers/framework/dialogs/DriverDialog.h"
#include "PrinterDrivers/framework/dialogs/DriverParamsPage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// FONTCHANGE: one extra font's name and its Unicode mark; OK only while the name is not empty.
class CoderFontDialog : public DriverDialog {
 public:
  enum Id : int { kName = 1512, kUnicode = 1513, kOk = 1 };
  CoderFontDialog(QWidget* parent, const CoderPageFont& font);
  CoderPageFont Font() const;

 protected:
  void OnCommand(int id, int notify) override;

 private:
  QLineEdit* name_;
  QCheckBox* unicode_;
  QPushButton* ok_;
};

class CoderParamsPage : public DriverParamsPage {
 public:
  enum Id : int {
    kFontsGroup = 1511,
    kFonts = 1507,
    kAddFont = 1508,
    kChangeFont = 1509,
    kDeleteFont = 1510,
    kPad = 1516,
    kPadEdit = 1517,
    kQuantity = 1518,
    kQuantityEdit = 1519,
    kWidth = 1520,
    kWidthEdit = 1521,
    kHeat = 1522,
    kHeatEdit = 1523,
    kFirmware = 1527,
    kExtendedLength = 1528,
    kContinuous = 1529,
    kMultiple = 1530,
    kOld = 1531,
    kNoDelay = 1532,
    kExtraDelay = 1533,
    kFastBitmap = 1534,
    kSpooler = 1535,
    kNoRibbonCheck = 1536,
    kShortEscapes = 1537,
    kLineBreaks = 1538,
    kNoHeaders = 1539,
    kCounter = 1541,
    kWidthUnit = 1543,
  };

  explicit CoderParamsPage(const PRNIO_DRIVERPARAMS& record);

  void Show();
  void Refresh() override { Show(); }
  // The font FONTCHANGE gives (false: cancelled); tests replace it.
  std::function<bool(CoderPageFont& font, bool change)> askFont;

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  CoderPageValues Values() const;
  void SetValues(const CoderPageValues& v);
  void ShowFrom(CoderPageValues v);
  void Compose(const CoderPageValues& v);

  QCheckBox *pad_, *quantity_, *width_, *heat_, *extendedLength_, *continuous_, *multiple_, *old_, *noDelay_,
      *extraDelay_, *fastBitmap_, *spooler_, *noRibbonCheck_, *shortEscapes_, *lineBreaks_, *noHeaders_;
  QLineEdit *padEdit_, *quantityEdit_, *widthEdit_, *heatEdit_;
  QLabel *widthUnit_, *counterLabel_;
  QComboBox *firmware_, *counter_;
  QListWidget* fonts_;
  QPushButton *add_, *change_, *delete_;
  QWidget* fontsBox_;
  std::vector<CoderPageFont> fontValues_;
  bool listEdited_ = false;
};
