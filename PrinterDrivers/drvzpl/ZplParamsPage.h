// The ZPL driver's options page (sub-code 162, ZPL mode): its controls stand for the option
// words of the driver parameter text; every change composes the text anew into the host's
// edit, and the controls follow the text the host holds.
#pragma once
#include <QString>
#include <string>

#include "PrinterDrivers/framework/dialogs/DriverParamsPage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct ZplSettings;
struct ZplState;
struct PRNIO_SESSION;

// The format that sets the printer's clock to a local time (24-hour).
std::string ZplClockSetBlock(const ZplSettings& s, int year, int month, int day, int hour, int minute, int second);

class ZplParamsPage : public DriverParamsPage {
 public:
  enum Id : int {
    kOptimize = 1200,
    kExtraMemory,
    kClearMemory,
    kTrueType,
    kExtraFirst,
    kMonochrome,
    kBackfeedCut,
    kCutCount,
    kCutCountEdit,
    kSingleImage,
    kAbsoluteDarkness,
    kLog,
    kBinary,
    kHighEnergy,
    kHalfSpeed,
    kRightJustified,
    kAdjustX,
    kAdjustXEdit,
    kAdjustY,
    kAdjustYEdit,
    kSendLength,
    kSendWidth,
    kResetMargins,
    kTearOff,
    kTearOffEdit,
    kClock,
    kClockIndicators,
    kClockChar1,
    kClockChar2,
    kClockChar3,
    kCustom,
    kDelimiter,
    kFormatPrefix,
    kControlPrefix,
    kMediaType,
    kPrintMode,
    kGraphicFormat,
    kPauseOverride,
    kClockLanguage,
    kBackfeed,
    kCharacterSet,
    kSetClock,
  };

  // clockPort: the port of the printer's clock (sub-code 31), empty when none is known.
  ZplParamsPage(const PRNIO_DRIVERPARAMS& record, std::string clockPort);

  // The option words the controls stand for.
  QString Compose() const;
  // Reads the host's text (an empty one becomes "nv" there) and sets the controls from it.
  void Show();
  void Refresh() override { Show(); }
  // The host's code-page number is the character set, which stays in view.
  bool HidesHostWindows() const override { return false; }

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  void Visibility(const ZplSettings& s);
  void SetClockInPrinter();

  std::string clockPort_;
  QCheckBox *optimize_, *memory_, *clear_, *trueType_, *extraFirst_, *monochrome_, *backfeedCut_, *cutCount_,
      *singleImage_, *absolute_, *log_, *binary_, *highEnergy_, *halfSpeed_, *right_, *adjustX_, *adjustY_, *length_,
      *width_, *margins_, *tearOff_, *clock_, *indicators_, *custom_;
  QLineEdit *cutEdit_, *xEdit_, *yEdit_, *tearEdit_, *clockChars_[3], *customChars_[3];
  QComboBox *media_, *printMode_, *graphic_, *pause_, *clockLanguage_, *backfeed_, *charset_;
  QLabel *clockLanguageLabel_, *clockCharLabels_[3], *customLabels_[3];
  QPushButton* setClock_;
};

// The options page (or the inkjet page) for sub-code 162, in the dialogs module: the
// session's holder makes, refreshes and closes it; dropping it with the session.
PrnWord ZplPagesRequest(PRNIO_SESSION* s, const PRNIO_DRIVERPARAMS* record);
void ZplPagesDrop(ZplState& z);
