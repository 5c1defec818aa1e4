#include "designer/labeldialogs/ExtraInfoPage.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/Lengths.h"
#include "designer/labeldialogs/FormatSteppers.h"
#include "designer/labeldialogs/LabelFormatSession.h"
#include "engine/core/language/EngineTextIds.h"
#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "ui/sheet/ControlIds.h"
#include "ui/QtText.h"

namespace designer {
namespace {

using ui::Named;
namespace lf = labelformat;

constexpr int kExtraFileChars = 259;

using ui::Q;

// One arrow step within lowest and highest (a highest of 0 has no limit).
std::optional<int> Step(int value, int steps, int lowest, int highest) {
  return lf::StepIndex(value, steps, lowest, highest);
}

}  // namespace

CPrpFormatExtraInfoPage::CPrpFormatExtraInfoPage(LabelFormatSession& session, const DialogHost& host)
    : FormatPage(kDialogId, session, host) {
  auto* grid = new QGridLayout(this);
  int row = 0;
  auto line = [&](int captionId, int text, QWidget* edit, QLabel* unit = nullptr) {
    grid->addWidget(Named(new QLabel(host_.QText(text), this), captionId), row, 0);
    grid->addWidget(edit, row, 1);
    if (unit) grid->addWidget(unit, row, 2);
    ++row;
  };
  for (int i = 0; i < 5; ++i) units_[i] = Named(new QLabel(host_.QText(engtext::IDS_MM), this), 5000 + i);
  extraFile_ = Named(new QLineEdit(this), 3300);
  extraFile_->setMaxLength(kExtraFileChars);
  browse_ = Named(new QPushButton("...", this), 1116);
  line(3331, engtext::IDS_EXTRA_TXTEXTRADATAFILE, extraFile_);
  grid->addWidget(browse_, row - 1, 2);
  password_ = Named(new QCheckBox(host_.QText(engtext::IDS_DLG_PASSWORDPROTECTED), this), 1406);
  grid->addWidget(password_, row++, 0, 1, 2);
  skipLabel_ = Named(new QCheckBox(host_.QText(engtext::IDS_DLG_SKIPLABEL), this), 3324);
  grid->addWidget(skipLabel_, row++, 0, 1, 2);
  printPosition_ = Named(new NumberStepper(this), 3320);
  line(3321, engtext::IDS_EXTRA_TXTPRINTPOS, printPosition_);
  cutPosition_ = Named(new NumberStepper(this), 3322);
  line(3323, engtext::IDS_EXTRA_TXTCUTPOS, cutPosition_);
  negOffset_ = Named(new TenUnitStepper(this), 3303);
  line(3304, engtext::IDS_EXTRA_TXTNEGOFFSET, negOffset_, units_[0]);
  horOffset_ = Named(new TenUnitStepper(this), 3305);
  line(3306, engtext::IDS_EXTRA_TXTNEGHOFFSET, horOffset_, units_[1]);
  for (ui::LengthStepper* s : {negOffset_, horOffset_}) s->SetFloor(0);
  pressure_ = Named(new NumberStepper(this), 3307);
  line(3308, engtext::IDS_EXTRA_TXTPRNHEADPRESSURE, pressure_);
  skipSpeed_ = Named(new NumberStepper(this), 3314);
  line(3315, engtext::IDS_EXTRA_TXTSKIPSPEED, skipSpeed_);
  doubleCut_ = Named(new NumberStepper(this), 3316);
  line(3317, engtext::IDS_EXTRA_TXTDOUBLECUT, doubleCut_);
  const int tubeIds[3] = {3325, 3327, 3329}, tubeCaptions[3] = {3326, 3328, 3330};
  const int tubeTexts[3] = {engtext::IDS_EXTRA_TXTTUBEDIAMETER, engtext::IDS_EXTRA_TXTTUBELENGTH,
                            engtext::IDS_EXTRA_TXTTUBELABELPOS};
  for (int i = 0; i < 3; ++i) {
    tube_[i] = Named(new TenUnitStepper(this), tubeIds[i]);
    line(tubeCaptions[i], tubeTexts[i], tube_[i], units_[2 + i]);
  }
  grid->setRowStretch(row, 1);

  connect(password_, &QCheckBox::toggled, this, [this](bool on) {
    if (on)
      session_.Record().flags |= kLabelPasswordProtected;
    else
      session_.Record().flags &= ~kLabelPasswordProtected;
  });
  connect(browse_, &QPushButton::clicked, this, [this] {
    const QString folder = QFileInfo(extraFile_->text()).absolutePath();
    const QString chosen = chooseFile ? chooseFile(folder)
                                      : QFileDialog::getOpenFileName(this, QString(), folder,
                                                                     host_.QText(engtext::IDS_ALLFILES) + " (*.*)");
    if (!chosen.isEmpty()) extraFile_->setText(QFileInfo(chosen).absoluteFilePath());
  });
  printPosition_->onStep = [this](int steps) { StepPosition(steps); };
  cutPosition_->onStep = [this](int steps) {
    if (auto next = Step(cutPosition_->Number().value_or(0), steps, cutLowest_, cutHighest_))
      cutPosition_->SetNumber(*next);
  };
  pressure_->onStep = [this](int steps) {
    if (auto next = Step(pressure_->Number().value_or(0), steps, 0, session_.caps.highestPressure))
      pressure_->SetNumber(*next);
  };
  doubleCut_->onStep = [this](int steps) {
    if (auto next = Step(doubleCut_->Number().value_or(0), steps, 0, session_.caps.doubleCut & 0xFF))
      doubleCut_->SetNumber(*next);
  };
  skipSpeed_->onStep = [this](int steps) {
    const int index = session_.SpeedToIndex(skipSpeed_->Number().value_or(0));
    if (auto next = Step(index, steps, session_.speedRange.lowest, session_.caps.skipSpeed))
      skipSpeed_->SetNumber(session_.SpeedToDisplay(*next));
  };
}

void CPrpFormatExtraInfoPage::SetUnitCaptions(const QString& unit) {
  for (QLabel* caption : units_) caption->setText(unit);
}

void CPrpFormatExtraInfoPage::StepPosition(int steps) {
  const std::optional<int> next = Step(printPosition_->Number().value_or(0), steps, printLowest_, printHighest_);
  if (!next) return;
  printPosition_->SetNumber(*next);
  // the cut/tear position follows by the same step, within its own range
  if (auto cut = Step(cutPosition_->Number().value_or(0), steps, cutLowest_, cutHighest_)) cutPosition_->SetNumber(*cut);
}

void CPrpFormatExtraInfoPage::FillFromLabel() {
  session_.RefreshCaps();
  const FormatCaps& caps = session_.caps;
  const ExtraShown shown = ExtraVisibility(caps);
  const tagLABEL_EXTRAINFO& e = session_.Extra();
  const bool metric = Metric();
  ShowUnitCaptions();

  // the path is kept in the edit even while hidden, so that it is written back unchanged
  extraFile_->setText(Q(std::u16string(e.extraDataToSend, std::char_traits<char16_t>::length(e.extraDataToSend))));
  ShowControls(shown.extraDataFile, {extraFile_, browse_, ui::Control(this, 3331)});
  {
    const QSignalBlocker block(password_);
    password_->setChecked(session_.Record().flags & kLabelPasswordProtected);
  }

  const int a = e.gap, b = e.gapOffset;
  if (shown.offsetMode != ExtraShown::OffsetMode::Third) {
    SetStepperLength(*negOffset_, a, metric);
    SetStepperLength(*horOffset_, b, metric);
  } else {
    if (shown.negativeOffset) SetStepperLength(*negOffset_, b, metric);
    if (shown.horizontalOffset) SetStepperLength(*horOffset_, a, metric);
  }
  ShowControls(shown.negativeOffset, {negOffset_, ui::Control(this, 3304), units_[0]});
  ShowControls(shown.horizontalOffset, {horOffset_, ui::Control(this, 3306), units_[1]});

  const lf::SignedRange print = lf::ReadSignedRange(caps.printPosition), cut = lf::ReadSignedRange(caps.cutPosition);
  printLowest_ = print.lowest;
  printHighest_ = print.highest;
  cutLowest_ = cut.lowest;
  cutHighest_ = cut.highest;
  if (shown.printPosition) printPosition_->SetNumber(lf::Clamp(std::int16_t(a), print.lowest, print.highest));
  ShowControls(shown.printPosition, {printPosition_, ui::Control(this, 3321)});
  if (shown.cutPosition) cutPosition_->SetNumber(lf::Clamp(std::int16_t(b), cut.lowest, cut.highest));
  ShowControls(shown.cutPosition, {cutPosition_, ui::Control(this, 3323)});

  {
    const QSignalBlocker block(skipLabel_);
    skipLabel_->setChecked(shown.skipLabel && e.headPressure == 0);
  }
  skipLabel_->setVisible(shown.skipLabel);
  if (shown.headPressure) pressure_->SetNumber(e.headPressure);
  ShowControls(shown.headPressure, {pressure_, ui::Control(this, 3308)});
  if (shown.skipSpeed) skipSpeed_->SetNumber(session_.SpeedToDisplay(e.printerSetting16));
  ShowControls(shown.skipSpeed, {skipSpeed_, ui::Control(this, 3315)});
  if (shown.doubleCut) doubleCut_->SetNumber(e.doubleCut);
  ShowControls(shown.doubleCut, {doubleCut_, ui::Control(this, 3317)});

  const lf::SignedRange ranges[3] = {caps.tubeDiameter, caps.tubeLength, caps.tubeLabelPosition};
  const std::uint8_t values[3] = {e.tubeDiameter, e.tubeLength, e.tubeLabelPosition};
  const int captions[3] = {3326, 3328, 3330};
  for (int i = 0; i < 3; ++i) {
    if (shown.tube) {
      int v = std::max(values[i] * 10, ranges[i].lowest);
      if (ranges[i].highest) v = std::min(v, ranges[i].highest);
      SetStepperLength(*tube_[i], v, metric);
      tube_[i]->SetFloor(ToDisplayUnits(ranges[i].lowest, metric));
      tube_[i]->SetCeiling(ranges[i].highest ? std::optional<int>(ToDisplayUnits(ranges[i].highest, metric))
                                             : std::nullopt);
    }
    ShowControls(shown.tube, {tube_[i], ui::Control(this, captions[i]), units_[2 + i]});
  }
}

std::optional<ui::Refusal> CPrpFormatExtraInfoPage::CollectValues() {
  const FormatCaps& caps = session_.caps;
  const ExtraShown shown = ExtraVisibility(caps);
  const bool metric = Metric();
  auto refuse = [this](QAbstractSpinBox* box) {
    return ui::Refusal{host_.QText(engtext::IDS_INPUTFORMATWRONG) + ": \"" + box->text() + "\"", box};
  };
  // everything is read and checked before anything is written
  tagLABEL_EXTRAINFO e = session_.Extra();
  e.doubleCut = shown.doubleCut ? static_cast<std::uint8_t>(std::clamp(doubleCut_->Number().value_or(0), 0, 255)) : 0;
  e.printerSetting16 =
      shown.skipSpeed ? static_cast<std::uint16_t>(session_.SpeedToIndex(skipSpeed_->Number().value_or(0))) : 0;
  auto length = [&](ui::LengthStepper* box) { return StepperLength(*box, metric); };
  if (shown.offsetMode != ExtraShown::OffsetMode::Third) {
    const std::optional<int> a = length(negOffset_), b = length(horOffset_);
    if (!a) return refuse(negOffset_);
    if (!b) return refuse(horOffset_);
    e.gap = static_cast<std::uint16_t>(*a);
    e.gapOffset = static_cast<std::uint16_t>(*b);
  } else {
    if (!(caps.capabilities2 & prncap::k2GapOffset)) e.gapOffset = 0;
    if (shown.negativeOffset) {
      const std::optional<int> b = length(negOffset_);
      if (!b) return refuse(negOffset_);
      e.gapOffset = static_cast<std::uint16_t>(*b);
    }
    // only a shown entry replaces value A: a hidden one would clear the gap
    if (shown.horizontalOffset) {
      const std::optional<int> a = length(horOffset_);
      if (!a) return refuse(horOffset_);
      e.gap = static_cast<std::uint16_t>(*a);
    }
  }
  if (shown.printPosition)
    if (auto n = printPosition_->Number()) e.gap = static_cast<std::uint16_t>(std::int16_t(*n));
  if (shown.cutPosition)
    if (auto n = cutPosition_->Number()) e.gapOffset = static_cast<std::uint16_t>(std::int16_t(*n));
  if (shown.skipLabel) e.headPressure = skipLabel_->isChecked() ? 0 : 1;
  const std::u16string path = extraFile_->text().left(kExtraFileChars).toStdU16String();
  std::fill(std::begin(e.extraDataToSend), std::end(e.extraDataToSend), u'\0');
  std::copy(path.begin(), path.end(), e.extraDataToSend);
  if (shown.headPressure) {
    const std::optional<int> n = pressure_->Number();
    if (!n || *n < 0 || *n > 255) return refuse(pressure_);
    e.headPressure = static_cast<std::uint8_t>(*n);
  }
  if (shown.tube) {
    std::uint8_t* bytes[3] = {&e.tubeDiameter, &e.tubeLength, &e.tubeLabelPosition};
    for (int i = 0; i < 3; ++i) {
      const std::optional<int> v = length(tube_[i]);
      // whole millimetres, rounded: a length shown in inches reads back a little short
      if (!v || *v < 0 || (*v + 5) / 10 > 255) return refuse(tube_[i]);
      *bytes[i] = static_cast<std::uint8_t>((*v + 5) / 10);
    }
  }
  session_.Extra() = e;
  return std::nullopt;
}

}  // namespace designer
