// The label properties page of the label format sheet and of the default printer settings
// sheet: empty labels, speed, density, gap and gap offset, sensor, media type, print mode,
// and the switches ignore date/time, flip label, continuous label, foil saver and cut at
// start. What shows, the ranges and the lists' entries come from the label's driver; the
// driver fills its lists through the list interface of the driver window contract.
#pragma once
#include <optional>

#include "designer/labeldialogs/FormatPage.h"

namespace designer {

class CPrpFormatLabelPropertiesPage : public FormatPage {
 public:
  static constexpr int kDialogId = 400;
  CPrpFormatLabelPropertiesPage(LabelFormatSession& session, const DialogHost& host);

  void Fill() override;
  std::optional<ui::Refusal> Apply() override;

  // After a printer change: the session's capabilities are read again and every control
  // follows them. `revalidate` takes the driver's default speed and density.
  void RefreshPrinterControls(bool revalidate);
  void RefreshContinuous();
  void RefreshGapFields();
  void RefreshSensorList();
  void RefreshMediaTypes();
  void RefreshPrintModes();
  void RefreshFlipLabel();
  void RefreshCutStart();
  void SetUnitCaptions(const QString& unit) override;

  // The list selections into the working extra record.
  void StoreListSelections();
  // The entries into the working records; a refusal names the entry (a speed or density
  // outside the driver's range names the range).
  std::optional<ui::Refusal> CollectValues();

  // The page holding this one (the printer selection page), disabled with it while the
  // settings go to the printer.
  QWidget* holder = nullptr;
  // "Apply Settings...": sends the settings to the printer at once.
  void ApplySettingsToPrinter();

 private:
  void OnContinuous(bool checked);
  void StepSpeed(NumberStepper* edit, bool speed, int steps);
  std::optional<ui::Refusal> CheckIndex(NumberStepper* edit, bool speed, std::uint16_t& stored);

  NumberStepper *emptyLabels_, *speed_, *density_;
  ui::LengthStepper *gap_, *gapOffset_;
  QComboBox *sensor_, *mediaType_, *printMode_;
  QCheckBox *ignoreTime_, *flip_, *continuous_, *foilSaver_, *thermalPaper_, *cutStart_;
  QPushButton* applySettings_;
  QLabel *speedCaption_, *densityCaption_, *gapCaption_, *gapOffsetCaption_, *sensorCaption_, *mediaCaption_,
      *printModeCaption_, *gapUnit_, *gapOffsetUnit_, *thermalCaption_;
};

}  // namespace designer
