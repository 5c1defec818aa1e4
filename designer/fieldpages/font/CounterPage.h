// The "Counter" page of counter text and counter barcode fields: step and group size,
// batch or group counting, and how the value is kept: written back to the label ("Update
// file"), shared as a global counter in `constant.ini` ("Global"), cleared at a set time;
// and, for text counters only, "Suppress leading zeros". The flags are written into the
// sheet's copy of the field when clicked, the numbers and radios when the sheet applies.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "ui/sheet/OvnPage.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QWidget;
class CField;

namespace designer {

class DialogHost;
class FieldEditSession;

namespace counterctl {
inline constexpr int kRepeatGroup = 8503, kStepLabel = 8505, kStep = 53, kStepArrows = 8510, kGroupLabel = 8504;
inline constexpr int kGroupSize = 51, kGroupArrows = 8509, kBatch = 54, kGroup = 55, kSettings = 8500;
inline constexpr int kUpdateFile = 1456, kGlobal = 1469, kClearOnTime = 1488, kSuppressZeros = 3700;
// Controls of the type page the page works on.
inline constexpr int kName = 1451, kContent = 1461, kFormat = 1460;
}  // namespace counterctl

class CPrpFldAutonumPage : public ui::OvnPage {
 public:
  static constexpr int kDialogId = 360;
  // `showSuppressZeros`: on for text counters.
  CPrpFldAutonumPage(FieldEditSession& session, const DialogHost& host, bool showSuppressZeros);

  // The page holding the name, content and format edits; by default the sheet's first page.
  void SetTypePage(QWidget* page) { typePage_ = page; }

  void Fill() override;
  std::optional<ui::Refusal> Apply() override;

  // The name "Global" gives an unnamed counter: "$$" with the minute and second, made
  // unique against the sections of `constant.ini`, the label's field names and the names
  // this program handed out before.
  static std::u16string NewGlobalName(const std::u16string& constantsFile, const std::function<bool(const std::u16string&)>& taken);

 private:
  void OnUpdateFile();
  void OnClearOnTime();
  void OnGlobal();
  void Step(QLineEdit* edit, int delta, int floor);

  FieldEditSession& session_;
  const DialogHost& host_;
  bool showSuppressZeros_;
  bool initialising_ = false;
  QWidget* typePage_ = nullptr;
  QGroupBox *repeat_, *settings_;
  QLineEdit *step_, *groupSize_;
  QWidget *stepArrows_, *groupArrows_;
  QRadioButton *batch_, *group_;
  QCheckBox *updateFile_, *global_, *clearOnTime_, *suppressZeros_;
};

}  // namespace designer
