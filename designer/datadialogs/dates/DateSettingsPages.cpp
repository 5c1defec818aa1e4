#include "designer/datadialogs/dates/DateSettingsPages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/DialogTexts.h"
#include "designer/datadialogs/MaskedText.h"
#include "designer/shell/DesignerStartup.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/content/WorkspaceDates.h"
#include "engine/label/dates/DateNameTexts.h"
#include "ui/sheet/ControlIds.h"
#include "ui/QtText.h"

namespace designer {
namespace {

using ui::Named;
using namespace dates;

using ui::Q;

// Two digits, a colon, two digits: the mask of the time edits.
std::u16string TimeMask(const DialogHost& host) {
  const char16_t digit = host.FormatCharacters()[4];
  return std::u16string{digit, digit, u':', digit, digit};
}

void DateSettingsPagesSetText(QWidget* edit, const std::u16string& text) { SetMaskedEditValue(edit, text); }

int TwoDigits(const std::u16string& text, std::size_t at) {
  if (text.size() < at + 2) return -1;
  const char16_t a = text[at], b = text[at + 1];
  if (a < u'0' || a > u'9' || b < u'0' || b > u'9') return -1;
  return (a - u'0') * 10 + (b - u'0');
}

}  // namespace

CDlgDateChange::CDlgDateChange(std::u16string settingsFile, const DialogHost& host, QWidget* parent)
    : OvnPage(kDialogId, ui::ApplyWhen::OnlyIfShown, parent), file_(std::move(settingsFile)), host_(host) {
  auto* box = new QVBoxLayout(this);
  daily_ = Named(new QRadioButton(host_.QText(engtext::IDS_DAILY), this), 6803);
  weekly_ = Named(new QRadioButton(host_.QText(engtext::IDS_WEEKLY), this), 6804);
  monthly_ = Named(new QRadioButton(host_.QText(engtext::IDS_MONTHLY), this), 6805);
  atTime_ = Named(new QRadioButton(host_.QText(engtext::IDS_DLG_CHANGETONEXTDATEATTIME), this), 6801);
  keep_ = Named(new QRadioButton(host_.QText(engtext::IDS_DLG_KEEPCURRENTDATEUNTILCHANGEOV), this), 6802);
  monday_ = Named(new QRadioButton(host_.QText(engtext::IDS_MONDAY), this), 6810);
  sunday_ = Named(new QRadioButton(host_.QText(engtext::IDS_SUNDAY), this), 6811);
  time_ = Named(CreateMaskedEdit(this), 6800);
  day_ = Named(CreateMaskedEdit(this), 6930);
  dayCaption_ = new QLabel(host_.QText(engtext::IDS_DLG_DAYOFMONTH), this);
  auto* modes = new QGroupBox(this);
  auto* modeBox = new QVBoxLayout(modes);
  for (QRadioButton* r : {daily_, weekly_, monthly_}) modeBox->addWidget(r);
  auto* styles = new QGroupBox(this);
  auto* styleBox = new QVBoxLayout(styles);
  for (QRadioButton* r : {atTime_, keep_}) styleBox->addWidget(r);
  auto* first = new QGroupBox(host.QText(engtext::IDS_FIRSTDAY_HEADING), this);
  auto* firstBox = new QVBoxLayout(first);
  for (QRadioButton* r : {monday_, sunday_}) firstBox->addWidget(r);
  auto* group = new QGroupBox(host_.QText(engtext::IDS_DLG_DAYWHENDATECHANGES), this);
  weekdayGroup_ = group;
  auto* dayBox = new QVBoxLayout(group);
  for (int i = 0; i < 7; ++i) {
    // the names count from Monday, the buttons from Sunday
    const QString name = host_.QText(datenames::kWeekdayTexts[(i + 6) % 7]);
    weekdays_[std::size_t(i)] = Named(new QRadioButton(name, group), 6820 + i);
    dayBox->addWidget(weekdays_[std::size_t(i)]);
    // 6820 is Sunday (7), 6821 Monday (1) ... 6826 Saturday (6)
    connect(weekdays_[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { settings_.weekday = i == 0 ? 7 : i; });
  }
  for (QWidget* w : std::initializer_list<QWidget*>{modes, styles, time_, first, group, dayCaption_, day_}) box->addWidget(w);
  box->addStretch();

  connect(daily_, &QRadioButton::clicked, this, [this] { settings_.mode = 0; ShowMode(); });
  connect(weekly_, &QRadioButton::clicked, this, [this] { settings_.mode = 1; ShowMode(); });
  connect(monthly_, &QRadioButton::clicked, this, [this] { settings_.mode = 2; ShowMode(); });
  connect(atTime_, &QRadioButton::clicked, this, [this] { settings_.delayed = false; });
  connect(keep_, &QRadioButton::clicked, this, [this] { settings_.delayed = true; });
  connect(monday_, &QRadioButton::clicked, this, [this] { settings_.mondayFirst = true; });
  connect(sunday_, &QRadioButton::clicked, this, [this] { settings_.mondayFirst = false; });
  OnMaskedEditChange(time_, [this] { CheckTime(); });
  OnMaskedEditChange(day_, [this] { CheckDay(); });
}

void CDlgDateChange::Fill() {
  settings_ = ReadDateChange(file_);
  (settings_.mode == 2 ? monthly_ : settings_.mode == 1 ? weekly_ : daily_)->setChecked(true);
  SetEditMask(time_, 0, TimeMask(host_), host_.FormatCharacters());
  DateSettingsPagesSetText(time_, ClockText(settings_.minutes));
  (settings_.delayed ? keep_ : atTime_)->setChecked(true);
  weekdays_[std::size_t(settings_.weekday % 7)]->setChecked(true);
  const char16_t digit = host_.FormatCharacters()[4];
  SetEditMask(day_, 0, std::u16string{digit, digit}, host_.FormatCharacters());
  DateSettingsPagesSetText(day_, QString::asprintf("%02d", settings_.day).toStdU16String());
  (settings_.mondayFirst ? monday_ : sunday_)->setChecked(true);
  ShowMode();
}

void CDlgDateChange::ShowMode() {
  weekdayGroup_->setVisible(settings_.mode == 1);
  if (settings_.mode == 1) weekdays_[std::size_t(settings_.weekday % 7)]->setChecked(true);
  dayCaption_->setVisible(settings_.mode == 2);
  day_->setVisible(settings_.mode == 2);
}

void CDlgDateChange::CheckTime() {
  if (Initialising()) return;
  const std::u16string text = MaskedEditText(time_);
  const int hours = TwoDigits(text, 0), minutes = TwoDigits(text, 3);
  if (hours > 23 || minutes > 59) {
    // reset while typing, so that apply always stores a time that exists
    DateSettingsPagesSetText(time_, u"00:00");
    ui::ShowRefusal({host_.QText(engtext::IDS_DLG_ATIMEFROM0000TO2359), time_});
  }
}

void CDlgDateChange::CheckDay() {
  if (Initialising()) return;
  const std::u16string text = MaskedEditText(day_);
  int value = 0;
  for (char16_t c : text)
    if (c >= u'0' && c <= u'9') value = value * 10 + (c - u'0');
  if (value >= 1 && value <= 31) return;
  DateSettingsPagesSetText(day_, u"01");
  settings_.day = 1;
  if (value != 0) ui::ShowRefusal({host_.QText(engtext::IDS_DLG_ADAYOFTHEMONTHFROM1TO31), day_});
}

std::optional<ui::Refusal> CDlgDateChange::Apply() {
  const auto minutes = ParseClockTime(MaskedEditText(time_));
  if (!minutes) return ui::Refusal{host_.QText(engtext::IDS_DLG_ATIMEFROM0000TO2359), time_};
  settings_.minutes = *minutes;
  int day = 0;
  for (char16_t c : MaskedEditText(day_))
    if (c >= u'0' && c <= u'9') day = day * 10 + (c - u'0');
  settings_.day = day >= 1 && day <= 31 ? day : 1;
  // the Julian modes are written as they stand in the file
  const DateChangeSettings stored = ReadDateChange(file_);
  settings_.julianMode = stored.julianMode;
  settings_.julianAddMode = stored.julianAddMode;
  if (!WriteDateChange(file_, settings_)) return ui::Refusal{host_.QText(engtext::IDS_SETUP_NOTWRITTEN), time_};
  InitWorkspaceDates(host_.State().workspace);
  return std::nullopt;
}

CDlgShiftSetup::CDlgShiftSetup(std::u16string settingsFile, const DialogHost& host, QWidget* parent)
    : OvnPage(kDialogId, ui::ApplyWhen::OnlyIfShown, parent), file_(std::move(settingsFile)), host_(host) {
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(host_.QText(engtext::IDS_DLG_NUMBEROFSHIFTS), this), 0, 0);
  count_ = Named(new QComboBox(this), 1163);
  for (int n = 0; n <= kMaxShiftRows; ++n) count_->addItem(QString::number(n));
  grid->addWidget(count_, 0, 1);
  for (int r = 0; r < kMaxShiftRows; ++r) {
    const auto i = std::size_t(r);
    labels_[i] = new QLabel(host_.QText(engtext::IDS_DLG_SHIFTN).arg(r + 1), this);
    codes_[i] = Named(new QLineEdit(this), 6701 + 3 * r);
    starts_[i] = Named(CreateMaskedEdit(this), 6702 + 3 * r);
    ends_[i] = Named(new QLabel(this), 6703 + 3 * r);
    grid->addWidget(labels_[i], r + 1, 0);
    grid->addWidget(codes_[i], r + 1, 1);
    grid->addWidget(starts_[i], r + 1, 2);
    grid->addWidget(ends_[i], r + 1, 3);
    OnMaskedEditChange(starts_[i], [this] {
      if (!Initialising()) RefreshEnds();
    });
  }
  grid->setRowStretch(kMaxShiftRows + 1, 1);
  connect(count_, &QComboBox::currentIndexChanged, this, [this] {
    ShowRows();
    RefreshEnds();
  });
}

void CDlgShiftSetup::Fill() {
  const std::u16string shift = host_.Text(engtext::IDS_SHIFT);
  const std::vector<ShiftRow> rows = ReadShifts(file_);
  count_->setCurrentIndex(int(rows.size()));
  for (int r = 0; r < kMaxShiftRows; ++r) {
    const auto i = std::size_t(r);
    if (!shift.empty()) labels_[i]->setText(Q(shift) + " " + QString::number(r + 1));
    codes_[i]->setMaxLength(kShiftCodeChars);
    SetEditMask(starts_[i], 0, TimeMask(host_), host_.FormatCharacters());
    const bool defined = i < rows.size();
    codes_[i]->setText(defined ? Q(rows[i].code) : QString());
    DateSettingsPagesSetText(starts_[i], defined ? rows[i].start : u"00:00");
  }
  ShowRows();
}

void CDlgShiftSetup::AfterFill() { RefreshEnds(); }

void CDlgShiftSetup::ShowRows() {
  const int count = count_->currentIndex();
  for (int r = 0; r < kMaxShiftRows; ++r) {
    const bool shown = r < count;
    const auto i = std::size_t(r);
    for (QWidget* w : std::initializer_list<QWidget*>{labels_[i], codes_[i], starts_[i], ends_[i]}) w->setVisible(shown);
  }
}

void CDlgShiftSetup::RefreshEnds() {
  // a shift ends where the next starts, the last where the first starts
  const int count = count_->currentIndex();
  for (int r = 0; r < count; ++r)
    ends_[std::size_t(r)]->setText(Q(MaskedEditText(starts_[std::size_t((r + 1) % count)])));
}

std::optional<ui::Refusal> CDlgShiftSetup::Apply() {
  const int count = count_->currentIndex();
  std::vector<ShiftRow> rows;
  for (int r = 0; r < count; ++r)
    rows.push_back({codes_[std::size_t(r)]->text().toStdU16String(), MaskedEditText(starts_[std::size_t(r)])});
  if (const auto problem = CheckShiftStarts(rows)) {
    static constexpr int kWhy[] = {engtext::IDS_SHIFT_STARTTIMERANGE, engtext::IDS_SHIFT_SAMESTART,
                                   engtext::IDS_SHIFT_STARTORDER};
    return ui::Refusal{host_.QText(kWhy[problem->kind]), starts_[std::size_t(problem->row)]};
  }
  if (!WriteShifts(file_, rows)) return ui::Refusal{host_.QText(engtext::IDS_SETUP_NOTWRITTEN), count_};
  LoadWorkspaceShiftCodes(host_.State().workspace);
  return std::nullopt;
}

}  // namespace designer
