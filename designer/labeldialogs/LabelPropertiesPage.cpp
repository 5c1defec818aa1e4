#include "designer/labeldialogs/LabelPropertiesPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/framework/dialogs/DriverWindowValues.h"
#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/LabelPrinter.h"
#include "designer/datadialogs/Lengths.h"
#include "designer/labeldialogs/FormatSteppers.h"
#include "designer/labeldialogs/LabelFormatSession.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/printer/LabelPrinterBinding.h"
#include "engine/printing/driver/LabelDriver.h"
#include "engine/printing/stores/PrinterConfig.h"
#include "ui/sheet/ControlIds.h"
#include "ui/widgets/LengthStepper.h"
#include "ui/QtText.h"

namespace designer {
namespace {

using ui::Named;
namespace lf = labelformat;

using ui::Q;

// Lets the driver fill a list through the list interface and copies its entries into the
// combo box; the driver's answer (0: it filled none).
int FillFromDriver(CLabel& label, Question question, QComboBox* combo, int* count) {
  DriverListValues source;
  const int answer = (LabelPrinter(label).*question)(nullptr, DriverWindowWord<IDriverList>(&source));
  combo->clear();
  if (answer != 0)
    for (const auto& entry : source.entries) combo->addItem(Q(entry.text));
  *count = source.Count();
  return answer;
}

// A driver that names no entries gets the numbers 0 to its count.
void Number(QComboBox* combo, int count) {
  combo->clear();
  for (int i = 0; i <= count; ++i) combo->addItem(QString::number(i));
}

}  // namespace

CPrpFormatLabelPropertiesPage::CPrpFormatLabelPropertiesPage(LabelFormatSession& session, const DialogHost& host)
    : FormatPage(kDialogId, session, host) {
  auto* grid = new QGridLayout(this);
  int row = 0;
  auto line = [&](QLabel* caption, QWidget* edit, QLabel* unit = nullptr) {
    grid->addWidget(caption, row, 0);
    grid->addWidget(edit, row, 1);
    if (unit) grid->addWidget(unit, row, 2);
    ++row;
  };
  emptyLabels_ = Named(new NumberStepper(this), 958);
  line(Named(new QLabel(host_.QText(engtext::IDS_DLG_NOEMPTYLABELS), this), 990), emptyLabels_);
  speed_ = Named(new NumberStepper(this), 959);
  speedCaption_ = Named(new QLabel(host_.QText(engtext::IDS_DLG_SPEED), this), 1104);
  line(speedCaption_, speed_);
  density_ = Named(new NumberStepper(this), 960);
  densityCaption_ = Named(new QLabel(host_.QText(engtext::IDS_DLG_DENSITY), this), 1105);
  line(densityCaption_, density_);
  gap_ = Named(new TenUnitStepper(this), 984);
  gapCaption_ = Named(new QLabel(host_.QText(engtext::IDS_TXTGAP), this), 983);
  gapUnit_ = Named(new QLabel(host_.QText(engtext::IDS_MM), this), 5000);
  line(gapCaption_, gap_, gapUnit_);
  gapOffset_ = Named(new TenUnitStepper(this), 3319);
  gapOffsetCaption_ = Named(new QLabel(host_.QText(engtext::IDS_DLG_GAPOFFSET), this), 3318);
  gapOffsetUnit_ = Named(new QLabel(host_.QText(engtext::IDS_MM), this), 5001);
  line(gapOffsetCaption_, gapOffset_, gapOffsetUnit_);
  for (ui::LengthStepper* s : {gap_, gapOffset_}) s->SetFloor(0);
  sensor_ = Named(new QComboBox(this), 971);
  sensorCaption_ = Named(new QLabel(host_.QText(engtext::IDS_SENSORNO_TXT), this), 972);
  line(sensorCaption_, sensor_);
  mediaType_ = Named(new QComboBox(this), 3311);
  mediaCaption_ = Named(new QLabel(host_.QText(engtext::IDS_EXTRA_TXTMEDIA), this), 3310);
  line(mediaCaption_, mediaType_);
  printMode_ = Named(new QComboBox(this), 3313);
  printModeCaption_ = Named(new QLabel(host_.QText(engtext::IDS_EXTRA_TXTPRINTMODE), this), 3312);
  line(printModeCaption_, printMode_);
  ignoreTime_ = Named(new QCheckBox(this), 985);
  line(Named(new QLabel(host_.QText(engtext::IDS_DLG_IGNOREDATETIMEFIELDS), this), 1106), ignoreTime_);
  flip_ = Named(new QCheckBox(this), 981);
  line(Named(new QLabel(host_.QText(engtext::IDS_DLG_FLIPLABEL), this), 980), flip_);
  continuous_ = Named(new QCheckBox(this), 969);
  line(Named(new QLabel(host_.QText(engtext::IDS_DLG_CONTINUOUSLABEL), this), 970), continuous_);
  foilSaver_ = Named(new QCheckBox(this), 973);
  line(Named(new QLabel(host_.QText(engtext::IDS_DLG_FOILSAVER), this), 974), foilSaver_);
  thermalPaper_ = Named(new QCheckBox(this), 977);
  thermalCaption_ = Named(new QLabel(host_.QText(engtext::IDS_DLG_THERMALPAPER), this), 978);
  line(thermalCaption_, thermalPaper_);
  cutStart_ = Named(new QCheckBox(this), 979);
  line(Named(new QLabel(host_.QText(engtext::IDS_DLG_CUTSTART), this), 982), cutStart_);
  applySettings_ = Named(new QPushButton(host_.QText(engtext::IDS_DLG_APPLYSETTINGS), this), 993);
  applySettings_->hide();
  grid->addWidget(applySettings_, row++, 1);
  grid->setRowStretch(row, 1);

  emptyLabels_->onStep = [this](int steps) {
    const int next = emptyLabels_->Number().value_or(0) + steps;
    if (next >= 0) emptyLabels_->SetNumber(next);
  };
  speed_->onStep = [this](int steps) { StepSpeed(speed_, true, steps); };
  density_->onStep = [this](int steps) { StepSpeed(density_, false, steps); };
  connect(continuous_, &QCheckBox::toggled, this, [this](bool on) { OnContinuous(on); });
  connect(applySettings_, &QPushButton::clicked, this, [this] { ApplySettingsToPrinter(); });
}

void CPrpFormatLabelPropertiesPage::SetUnitCaptions(const QString& unit) {
  gapUnit_->setText(unit);
  gapOffsetUnit_->setText(unit);
}

void CPrpFormatLabelPropertiesPage::Fill() {
  ShowUnitCaptions();
  session_.RefreshCaps();
  emptyLabels_->SetNumber(session_.Record().noEmptyLabels);
  ignoreTime_->setChecked(session_.Record().flags & kLabelIgnoreTime);
  RefreshContinuous();
  RefreshGapFields();
  RefreshPrinterControls(false);
  const bool foil = session_.caps.foilSaver != 0;
  foilSaver_->setChecked(foil && (session_.caps.foilSaver > 1 || session_.Extra().foilSaver));
  ShowControls(foil, {foilSaver_, ui::Control(this, 974)});
  applySettings_->setVisible(PropertiesVisibility(session_.caps, false, {}, {}).applySettings);
  ShowControls(false, {thermalPaper_, thermalCaption_});
}

void CPrpFormatLabelPropertiesPage::RefreshPrinterControls(bool revalidate) {
  const int speed = session_.SpeedForPrinter(revalidate);
  const int density = session_.DensityForPrinter(revalidate);
  session_.Record().speed = static_cast<std::uint16_t>(speed);
  session_.Record().density = static_cast<std::uint16_t>(density);
  speed_->SetNumber(static_cast<unsigned>(session_.SpeedToDisplay(speed)));
  density_->SetNumber(static_cast<unsigned>(session_.DensityToDisplay(density)));
  const PropertiesShown shown = PropertiesVisibility(session_.caps, session_.Record().flags & kLabelContinuous,
                                                     session_.speedRange, session_.densityRange);
  ShowControls(shown.speed, {speedCaption_, speed_});
  ShowControls(shown.density, {densityCaption_, density_});
  RefreshCutStart();
  if (revalidate) {
    foilSaver_->setChecked(session_.caps.foilSaver > 1 || session_.Extra().foilSaver);
    ShowControls(shown.foilSaver, {foilSaver_, ui::Control(this, 974)});
  } else {
    RefreshFlipLabel();
  }
  RefreshMediaTypes();
  RefreshPrintModes();
  RefreshSensorList();
  ShowControls(false, {thermalPaper_, thermalCaption_});
}

void CPrpFormatLabelPropertiesPage::RefreshContinuous() {
  LabelPrinter(session_.Label()).PageWindow(reinterpret_cast<std::intptr_t>(this));
  tagLABEL_NEW& r = session_.Record();
  const bool possible = PropertiesVisibility(session_.caps, false, {}, {}).continuous;
  if (possible) {
    if (session_.continuousOption) r.flags |= kLabelContinuous;
  } else {
    r.flags &= ~kLabelContinuous;
  }
  {
    const QSignalBlocker block(continuous_);
    continuous_->setChecked(r.flags & kLabelContinuous);
  }
  ShowControls(possible, {continuous_, ui::Control(this, 970)});
}

void CPrpFormatLabelPropertiesPage::OnContinuous(bool checked) {
  if (Initialising()) return;
  tagLABEL_NEW& r = session_.Record();
  if (checked) {
    r.flags |= kLabelContinuous;
    session_.Extra().sensor = 0;
  } else {
    r.flags &= ~kLabelContinuous;
    session_.Extra().sensor = static_cast<std::uint8_t>(session_.caps.defaultSensor);
  }
  RefreshSensorList();
  RefreshGapFields();
}

void CPrpFormatLabelPropertiesPage::RefreshGapFields() {
  const PropertiesShown shown = PropertiesVisibility(session_.caps, session_.Record().flags & kLabelContinuous, {}, {});
  if (shown.gap) SetStepperLength(*gap_, session_.Extra().gap, Metric());
  ShowControls(shown.gap, {gap_, gapCaption_, gapUnit_});
  if (shown.gapOffset) SetStepperLength(*gapOffset_, session_.Extra().gapOffset, Metric());
  ShowControls(shown.gapOffset, {gapOffset_, gapOffsetCaption_, gapOffsetUnit_});
}

void CPrpFormatLabelPropertiesPage::RefreshSensorList() {
  session_.caps.sensorSupport = LabelPrinter(session_.Label()).SensorSupport();
  tagLABEL_EXTRAINFO& e = session_.Extra();
  if (session_.caps.sensorSupport == 0 || (session_.Record().flags & kLabelContinuous)) {
    e.sensor = 0;
    ShowControls(false, {sensorCaption_, sensor_});
    return;
  }
  int count = 0;
  if (FillFromDriver(session_.Label(), &PrinterQuestions::SensorList, sensor_, &count) == 0) Number(sensor_, count);
  sensor_->setCurrentIndex(e.sensor < sensor_->count() ? e.sensor : -1);
  ShowControls(true, {sensorCaption_, sensor_});
}

void CPrpFormatLabelPropertiesPage::RefreshMediaTypes() {
  int count = 0;
  const int answer = FillFromDriver(session_.Label(), &PrinterQuestions::MediaTypeList, mediaType_, &count);
  session_.caps.mediaTypes = LabelPrinter(session_.Label()).MediaTypeCount();
  tagLABEL_EXTRAINFO& e = session_.Extra();
  if (count == 0) {
    e.mediaType = 0;
    ShowControls(false, {mediaCaption_, mediaType_});
    return;
  }
  if (answer == 0) Number(mediaType_, count);
  mediaType_->setCurrentIndex(e.mediaType < mediaType_->count() ? e.mediaType : -1);
  ShowControls(true, {mediaCaption_, mediaType_});
}

void CPrpFormatLabelPropertiesPage::RefreshPrintModes() {
  session_.caps.printModes = LabelPrinter(session_.Label()).PrintModeCount();
  tagLABEL_EXTRAINFO& e = session_.Extra();
  if (session_.caps.printModes == 0) {
    e.printMode = 0;
    ShowControls(false, {printModeCaption_, printMode_});
    return;
  }
  int count = 0;
  if (FillFromDriver(session_.Label(), &PrinterQuestions::PrintModeList, printMode_, &count) == 0) Number(printMode_, count);
  printMode_->setCurrentIndex(e.printMode < printMode_->count() ? e.printMode : -1);
  ShowControls(true, {printModeCaption_, printMode_});
}

void CPrpFormatLabelPropertiesPage::RefreshFlipLabel() {
  const bool shown = PropertiesVisibility(session_.caps, false, {}, {}).flipLabel;
  if (shown) flip_->setChecked(session_.Extra().flipLabel != 0);
  ShowControls(shown, {flip_, ui::Control(this, 980)});
}

void CPrpFormatLabelPropertiesPage::RefreshCutStart() {
  const bool shown = session_.caps.cutAtStart != 0;
  if (shown) cutStart_->setChecked(session_.Extra().cutAtStart != 0);
  ShowControls(shown, {cutStart_, ui::Control(this, 982)});
}

void CPrpFormatLabelPropertiesPage::StepSpeed(NumberStepper* edit, bool speed, int steps) {
  const lf::StepRange& range = speed ? session_.speedRange : session_.densityRange;
  const int shown = edit->Number().value_or(0);
  const int index = speed ? session_.SpeedToIndex(shown) : session_.DensityToIndex(shown);
  const std::optional<int> next = lf::StepIndex(index, steps, range.lowest, range.highest);
  if (!next) return;
  edit->SetNumber(speed ? session_.SpeedToDisplay(*next) : session_.DensityToDisplay(*next));
}

void CPrpFormatLabelPropertiesPage::StoreListSelections() {
  tagLABEL_EXTRAINFO& e = session_.Extra();
  // shown on the page even while another tab of the sheet is in front
  if (session_.caps.mediaTypes && !mediaType_->isHidden())
    e.mediaType = static_cast<std::uint8_t>(std::max(0, mediaType_->currentIndex()));
  if (session_.caps.printModes && !printMode_->isHidden())
    e.printMode = static_cast<std::uint8_t>(std::max(0, printMode_->currentIndex()));
  if (!sensor_->isHidden()) e.sensor = static_cast<std::uint8_t>(sensor_->currentIndex());
}

std::optional<ui::Refusal> CPrpFormatLabelPropertiesPage::CheckIndex(NumberStepper* edit, bool speed,
                                                                      std::uint16_t& stored) {
  if (edit->isHidden()) return std::nullopt;
  const lf::StepRange& range = speed ? session_.speedRange : session_.densityRange;
  const int typed = edit->Number().value_or(0);
  const int index = speed ? session_.SpeedToIndex(typed) : session_.DensityToIndex(typed);
  const int back = speed ? session_.SpeedToDisplay(index) : session_.DensityToDisplay(index);
  if (back != typed) edit->SetNumber(back);
  if (back == typed && (!range.exists || range.Contains(index))) {
    stored = static_cast<std::uint16_t>(index);
    return std::nullopt;
  }
  const auto shown = [&](int i) { return speed ? session_.SpeedToDisplay(i) : session_.DensityToDisplay(i); };
  const QString text = QStringLiteral("%1\n%2(%3-%4)")
                           .arg(host_.QText(speed ? engtext::IDS_SPEEDERR : engtext::IDS_DARKNESSERR),
                                host_.QText(engtext::IDS_MUSTBE))
                           .arg(shown(range.lowest))
                           .arg(shown(range.highest));
  return ui::Refusal{text, edit};
}

std::optional<ui::Refusal> CPrpFormatLabelPropertiesPage::CollectValues() {
  tagLABEL_NEW& r = session_.Record();
  tagLABEL_EXTRAINFO& e = session_.Extra();
  const std::optional<int> empty = emptyLabels_->Number();
  if (!empty || *empty < 0 || *empty > 255)
    return ui::Refusal{host_.QText(engtext::IDS_INPUTFORMATWRONG) + ": \"" + emptyLabels_->text() + "\" (0-255)",
                       emptyLabels_};
  std::optional<int> gap, gapOffset;
  for (auto [stepper, value] : {std::pair{gap_, &gap}, std::pair{gapOffset_, &gapOffset}}) {
    if (stepper->isHidden()) continue;
    *value = StepperLength(*stepper, Metric());
    if (!*value || **value < 0 || **value > 0xFFFF)
      return ui::Refusal{host_.QText(engtext::IDS_INPUTFORMATWRONG) + ": \"" + stepper->text() + "\"", stepper};
  }
  // a list the driver fills needs a choice
  for (auto [list, caption] : {std::pair{sensor_, sensorCaption_}, std::pair{mediaType_, mediaCaption_},
                               std::pair{printMode_, printModeCaption_}})
    if (!list->isHidden() && list->count() > 0 && list->currentIndex() < 0)
      return ui::Refusal{host_.QText(engtext::IDS_DLG_CHOOSEANENTRYOFN).arg(caption->text()), list};
  std::uint16_t speed = r.speed, density = r.density;
  if (auto refusal = CheckIndex(speed_, true, speed)) return refusal;
  if (auto refusal = CheckIndex(density_, false, density)) return refusal;
  r.noEmptyLabels = static_cast<std::uint8_t>(*empty);
  r.speed = speed;
  r.density = density;
  if (gap) e.gap = static_cast<std::uint16_t>(*gap);
  if (gapOffset) e.gapOffset = static_cast<std::uint16_t>(*gapOffset);
  if (ignoreTime_->isChecked())
    r.flags |= kLabelIgnoreTime;
  else
    r.flags &= ~kLabelIgnoreTime;
  if (!flip_->isHidden()) e.flipLabel = flip_->isChecked() ? 1 : 0;
  if (!foilSaver_->isHidden()) e.foilSaver = foilSaver_->isChecked() ? 1 : 0;
  if (!cutStart_->isHidden()) e.cutAtStart = cutStart_->isChecked() ? 1 : 0;
  return std::nullopt;
}

void CPrpFormatLabelPropertiesPage::ApplySettingsToPrinter() {
  if (session_.collectPages) session_.collectPages();
  if (holder) holder->setEnabled(false);
  setEnabled(false);
  const tagLABEL_EXTRAINFO& e = session_.Extra();
  CLabel& label = session_.Label();
  LabelPrinter printer(label);
  printer.Sensor(e.sensor);
  printer.PrintMode(e.printMode);
  printer.MediaType(e.mediaType);
  printer.SendGap(e.gap);
  printer.SendGapOffset(e.gapOffset);
  if (printer.HasHost()) {
    tagPRINTERINFO info{};
    printer.SendSetupPrinterInfo(&info);
    const clsPrinterConfig* config = PrinterBinding(label).ValidPrinterConfig();
    printer.StartPrintLabel(config ? config->Description().c_str() : u"", u"", 0, 0, 0, 0,
                            static_cast<unsigned char>(session_.Record().speed),
                            static_cast<unsigned char>(session_.Record().density), 0);
  }
  if (holder) holder->setEnabled(true);
  setEnabled(true);
  if (auto* tabs = qobject_cast<QTabWidget*>(parentWidget() ? parentWidget()->parentWidget() : nullptr))
    tabs->setCurrentWidget(this);
}

std::optional<ui::Refusal> CPrpFormatLabelPropertiesPage::Apply() {
  if (auto refusal = CollectValues()) return refusal;
  StoreListSelections();
  return std::nullopt;
}

}  // namespace designer
