#include "designer/fieldpages/font/CounterPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cwctype>
#include <set>

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/DialogTexts.h"
#include "designer/fieldpages/FieldEditSession.h"
#include "designer/fieldpages/PageRows.h"
#include "designer/fieldpages/font/FontDriver.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/files/PropRows.h"
#include "engine/label/model/Label.h"
#include "platform/file/FileIO.h"
#include "platform/ini/Profile.h"
#include "platform/text/Codepage.h"
#include "platform/trace/Clock.h"
#include "ui/sheet/ControlIds.h"

namespace designer {

using namespace counterctl;
using ui::Named;

namespace {

constexpr tagDIALOGTEXT kTexts[] = {
    {0, engtext::IDSR_AUTOBAR},
    {kRepeatGroup, engtext::IDS_AUTOBAR_REPEAT},
    {kStepLabel, engtext::IDS_STEPSIZE},
    {kGroupLabel, engtext::IDS_REPEAT},
    {kBatch, engtext::IDS_ABATCHES},
    {kGroup, engtext::IDS_ASETS},
    {kSettings, engtext::IDS_SETTINGS},
    {kUpdateFile, engtext::IDS_FUPDATEFILE},
    {kGlobal, engtext::IDS_FGLOBAL},
    {kClearOnTime, engtext::IDS_FCLEARCOUNTONTIME},
    {kSuppressZeros, engtext::IDS_SUPPRESSZEROES},
    {0, 0},
};
constexpr int kNameChars = 200, kValueChars = 300;
constexpr int kLowestStep = -1000;

// The switches that show one counter property each, alike for the counting text and the
// counting barcode; a click's effect on the others is the page's rule (OnUpdateFile,
// OnClearOnTime, OnGlobal).
constexpr PageRow kSwitchRows[] = {
    {.control = kUpdateFile, .caption = 0, .kind = ControlKind::Check, .property = proptext::kPropCntUpdateToDisk},
    {.control = kGlobal, .caption = 0, .kind = ControlKind::Check, .property = proptext::kPropCntGlobalCounter},
    {.control = kClearOnTime, .caption = 0, .kind = ControlKind::Check, .property = proptext::kPropCntClearOnTime},
};

QWidget* Arrows(QWidget* parent, int id) {
  auto* box = Named(new QWidget(parent), id);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  for (const char* name : {"up", "down"}) {
    auto* b = new QToolButton(box);
    b->setObjectName(name);
    b->setArrowType(name[0] == 'u' ? Qt::UpArrow : Qt::DownArrow);
    b->setAutoRepeat(true);
    column->addWidget(b);
  }
  return box;
}

// Names this program gave global counters, so that two made in one second still differ
// before either reaches the constants file.
std::set<std::u16string>& HandedOut() {
  static std::set<std::u16string> names;
  return names;
}

std::u16string TwoDigits(int n) {
  return std::u16string{char16_t(u'0' + (n / 10) % 10), char16_t(u'0' + n % 10)};
}

}  // namespace

CPrpFldAutonumPage::CPrpFldAutonumPage(FieldEditSession& session, const DialogHost& host, bool showSuppressZeros)
    : OvnPage(kDialogId, ui::ApplyWhen::Always), session_(session), host_(host), showSuppressZeros_(showSuppressZeros) {
  auto* layout = new QVBoxLayout(this);
  repeat_ = Named(new QGroupBox(host_.QText(engtext::IDS_GRPREPEAT), this), kRepeatGroup);
  auto* grid = new QGridLayout(repeat_);
  step_ = Named(new QLineEdit(repeat_), kStep);
  stepArrows_ = Arrows(repeat_, kStepArrows);
  groupSize_ = Named(new QLineEdit(repeat_), kGroupSize);
  groupArrows_ = Arrows(repeat_, kGroupArrows);
  batch_ = Named(new QRadioButton(host_.QText(engtext::IDS_ABATCHES), repeat_), kBatch);
  group_ = Named(new QRadioButton(host_.QText(engtext::IDS_ASETS), repeat_), kGroup);
  grid->addWidget(Named(new QLabel(host_.QText(engtext::IDS_STEPSIZE), repeat_), kStepLabel), 0, 0);
  grid->addWidget(step_, 0, 1);
  grid->addWidget(stepArrows_, 0, 2);
  grid->addWidget(Named(new QLabel(host_.QText(engtext::IDS_REPEAT), repeat_), kGroupLabel), 1, 0);
  grid->addWidget(groupSize_, 1, 1);
  grid->addWidget(groupArrows_, 1, 2);
  grid->addWidget(batch_, 2, 0);
  grid->addWidget(group_, 2, 1);
  layout->addWidget(repeat_);
  settings_ = Named(new QGroupBox(host_.QText(engtext::IDS_SETTINGS), this), kSettings);
  auto* column = new QVBoxLayout(settings_);
  updateFile_ = Named(new QCheckBox(host_.QText(engtext::IDS_FUPDATEFILE), settings_), kUpdateFile);
  global_ = Named(new QCheckBox(host_.QText(engtext::IDS_FGLOBAL), settings_), kGlobal);
  clearOnTime_ = Named(new QCheckBox(host_.QText(engtext::IDS_FCLEARCOUNTONTIME), settings_), kClearOnTime);
  suppressZeros_ = Named(new QCheckBox(host_.QText(engtext::IDS_SUPPRESSZEROES), settings_), kSuppressZeros);
  suppressZeros_->hide();
  for (QCheckBox* b : {updateFile_, global_, clearOnTime_, suppressZeros_}) column->addWidget(b);
  layout->addWidget(settings_);
  layout->addStretch(1);

  auto arrow = [this](QWidget* arrows, QLineEdit* edit, int floor) {
    connect(arrows->findChild<QToolButton*>("up"), &QToolButton::clicked, this, [=, this] { Step(edit, 1, floor); });
    connect(arrows->findChild<QToolButton*>("down"), &QToolButton::clicked, this, [=, this] { Step(edit, -1, floor); });
  };
  arrow(groupArrows_, groupSize_, 1);
  arrow(stepArrows_, step_, kLowestStep);
  connect(updateFile_, &QCheckBox::clicked, this, [this] { OnUpdateFile(); });
  connect(clearOnTime_, &QCheckBox::clicked, this, [this] { OnClearOnTime(); });
  connect(global_, &QCheckBox::clicked, this, [this] { OnGlobal(); });
}

void CPrpFldAutonumPage::Step(QLineEdit* edit, int delta, int floor) {
  const int n = edit->text().trimmed().toInt();
  if (delta > 0)
    edit->setText(QString::number(n + 1));
  else if (n > floor)
    edit->setText(QString::number(n - 1));
}

void CPrpFldAutonumPage::Fill() {
  initialising_ = true;
  SetDialogItemTexts(this, kTexts, host_);
  if (FontDriver(session_.Label()).CannotCountInGroups()) {
    groupSize_->setEnabled(false);
    groupArrows_->setEnabled(false);
    group_->setEnabled(false);
  }
  const CField& copy = session_.Copy();
  suppressZeros_->setChecked(false);
  if (showSuppressZeros_) {
    suppressZeros_->show();
    suppressZeros_->setChecked(PropertyNumber(copy, proptext::kPropCntSuppressLeadingZero) != 0);
  } else {
    // the frame ends where the switch would be
    suppressZeros_->hide();
  }
  FillRows(*this, kSwitchRows, copy);
  groupSize_->setText(QString::number(unsigned(PropertyNumber(copy, proptext::kPropCntGroupSize, 1))));
  (PropertyNumber(copy, proptext::kPropCntSetCounting) ? group_ : batch_)->setChecked(true);
  step_->setText(QString::number(PropertyNumber(copy, proptext::kPropCntStepSize, 1)));
  if (clearOnTime_->isChecked() && session_.Copy().ResetCounterData())
    if (QWidget* content = ui::Control(typePage_, kContent))
      SetControlText(content, QString::fromStdU16String(session_.Copy().GetFieldContent()));
  initialising_ = false;
}

void CPrpFldAutonumPage::OnUpdateFile() {
  if (initialising_) return;
  CField& copy = session_.Copy();
  if (updateFile_->isChecked()) {
    SetPropertyNumber(copy, proptext::kPropCntUpdateToDisk, 1);
  } else if (global_->isChecked()) {
    updateFile_->setChecked(true);  // a global counter is always written back
  } else {
    SetPropertyNumber(copy, proptext::kPropCntUpdateToDisk, 0);
  }
}

void CPrpFldAutonumPage::OnClearOnTime() {
  if (initialising_) return;
  CField& copy = session_.Copy();
  SetPropertyNumber(copy, proptext::kPropCntClearOnTime, clearOnTime_->isChecked());
  if (clearOnTime_->isChecked()) {
    updateFile_->setChecked(true);
    SetPropertyNumber(copy, proptext::kPropCntUpdateToDisk, 1);
  }
}

std::u16string CPrpFldAutonumPage::NewGlobalName(const std::u16string& constantsFile,
                                                 const std::function<bool(const std::u16string&)>& taken) {
  const plat::LocalTime now = plat::LocalNow();
  const std::u16string base = u"$$" + TwoDigits(now.minute) + TwoDigits(now.second);
  std::set<std::u16string> sections;
  if (!constantsFile.empty()) {
    for (const std::string& s : plat::ini::Sections(plat::PathFromWide(constantsFile).string())) {
      std::u16string wide = plat::Utf8ToUtf16(s);
      for (char16_t& ch : wide) ch = char16_t(std::towupper(ch));
      sections.insert(wide);
    }
  }
  auto used = [&](const std::u16string& name) {
    std::u16string upper = name;
    for (char16_t& ch : upper) ch = char16_t(std::towupper(ch));
    return sections.count(upper) || HandedOut().count(name) || (taken && taken(name));
  };
  std::u16string name = base;
  for (int n = 2; used(name); ++n) name = base + u"_" + std::u16string(QString::number(n).toStdU16String());
  HandedOut().insert(name);
  return name;
}

void CPrpFldAutonumPage::OnGlobal() {
  if (initialising_) return;
  CField& copy = session_.Copy();
  SetPropertyNumber(copy, proptext::kPropCntGlobalCounter, global_->isChecked());
  if (!global_->isChecked()) return;
  updateFile_->setChecked(true);
  SetPropertyNumber(copy, proptext::kPropCntUpdateToDisk, 1);
  auto* nameEdit = ui::Control<QLineEdit>(typePage_, kName);
  if (!nameEdit) return;
  CLabel& label = session_.Label();
  const std::u16string file = label.GlobalCounterFile();
  std::u16string name = nameEdit->text().left(kNameChars).toStdU16String();
  if (name.empty()) {
    name = NewGlobalName(file, [&label](const std::u16string& n) { return label.FieldNameAlreadyExists(n.c_str()) != 0; });
    nameEdit->setText(QString::fromStdU16String(name));
  }
  if (file.empty()) return;
  const std::u16string value = plat::ini::GetW(file, name, u"Value").substr(0, kValueChars);
  if (!value.empty())
    if (QWidget* content = ui::Control(typePage_, kContent)) SetControlText(content, QString::fromStdU16String(value));
  const std::u16string format = plat::ini::GetW(file, name, u"Format").substr(0, kValueChars);
  if (!format.empty())
    if (QWidget* edit = ui::Control(typePage_, kFormat)) SetControlText(edit, QString::fromStdU16String(format));
}

std::optional<ui::Refusal> CPrpFldAutonumPage::Apply() {
  CField& copy = session_.Copy();
  if (showSuppressZeros_)
    SetPropertyNumber(copy, proptext::kPropCntSuppressLeadingZero, suppressZeros_->isChecked());
  bool ok = false;
  unsigned groupSize = groupSize_->text().trimmed().toUInt(&ok);
  if (!ok || groupSize == 0 || groupSize > 0xFFFF) groupSize = 1;
  int step = step_->text().trimmed().toInt(&ok);
  if (!ok || step == 0) step = 1;
  ApplyRows(*this, kSwitchRows, copy);
  SetPropertyNumber(copy, proptext::kPropCntGroupSize, int(groupSize));
  SetPropertyNumber(copy, proptext::kPropCntSetCounting, !batch_->isChecked());
  SetPropertyNumber(copy, proptext::kPropCntStepSize, step);
  return std::nullopt;
}

}  // namespace designer
