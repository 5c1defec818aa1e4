// The inkjet mode's options page (sub-code 162): resolution, heads, direction, speed and the
// print heads' groups and photocell offsets, composed into the host's parameter text.
#pragma once
#include <QString>

#include "PrinterDrivers/framework/dialogs/DriverParamsPage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
struct ZplModel;

class ZplInkjetPage : public DriverParamsPage {
 public:
  enum Id : int {
    kMaxHeight = 1300,
    kResolution,
    kHeads,
    kDirection,
    kContinuous,
    kSpeedMode,
    kLineSpeed,
    kDraft,
    kLocation1 = 1310,  // heads 1-4
    kOffset1 = 1320,    // heads 1-4
    kUnit1 = 1330,      // the height's unit, then heads 1-4
  };
  static constexpr int kHeadsMax = 4;

  // inches: the offsets in inches (0.1 steps), else in millimetres
  ZplInkjetPage(const PRNIO_DRIVERPARAMS& record, bool inches);

  // The unit of the offsets; a change refills their lists and takes effect at the next refresh.
  void SetInches(bool inches);
  // The option words the controls stand for.
  QString Compose() const;
  // Sets the controls from the host's text, as when the page opens, and composes.
  void Refresh() override;
  // The host's code-page number is the character set, which stays in view.
  bool HidesHostWindows() const override { return false; }

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  const ZplModel* ModelRow() const;  // of the record's model name
  int HeadsAvailable() const;
  void FillOffsets();
  void ShowMaxHeight();
  void ShowHeadRows();
  void WriteText();

  bool inches_ = true;
  bool offsetsInInches_ = false;
  QLineEdit* maxHeight_;
  QComboBox *resolution_, *heads_, *direction_, *speedMode_, *lineSpeed_;
  QCheckBox *continuous_, *draft_;
  QLabel* units_[1 + kHeadsMax];
  QLabel* headLabels_[kHeadsMax];
  QComboBox *location_[kHeadsMax], *offset_[kHeadsMax];
};
