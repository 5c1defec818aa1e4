// The extra information page of the label format sheet and of the default printer settings
// sheet: the extra data file sent with the label, password protection, skip label,
// start/print and cut/tear position, negative offsets, print-head pressure, skip speed,
// double cut and the three tube settings, each shown only when the driver supports it.
#pragma once
#include <functional>
#include <optional>

#include "designer/labeldialogs/FormatPage.h"

namespace designer {

class CPrpFormatExtraInfoPage : public FormatPage {
 public:
  static constexpr int kDialogId = 401;
  CPrpFormatExtraInfoPage(LabelFormatSession& session, const DialogHost& host);

  void Fill() override { FillFromLabel(); }
  std::optional<ui::Refusal> Apply() override { return CollectValues(); }

  // Shows the working records and the controls the driver supports.
  void FillFromLabel();
  // Reads the controls into the working records; a refusal names the entry.
  std::optional<ui::Refusal> CollectValues();
  void SetUnitCaptions(const QString& unit) override;

  // The file dialog of the "..." button; replaceable for tests. Empty when cancelled.
  std::function<QString(const QString& folder)> chooseFile;

 private:
  void StepPosition(int steps);

  QLineEdit* extraFile_;
  QPushButton* browse_;
  QCheckBox *password_, *skipLabel_;
  NumberStepper *printPosition_, *cutPosition_, *pressure_, *skipSpeed_, *doubleCut_;
  ui::LengthStepper *negOffset_, *horOffset_, *tube_[3];
  QLabel *units_[5];
  int printLowest_ = 0, printHighest_ = 0, cutLowest_ = 0, cutHighest_ = 0;
};

}  // namespace designer
