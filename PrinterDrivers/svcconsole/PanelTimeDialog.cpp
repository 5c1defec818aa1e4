#include "PrinterDrivers/svcconsole/PanelTimeDialog.h"

#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "PrinterDrivers/drvze4000/Ze4000TextIds.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "PrinterDrivers/svcconsole/PanelReply.h"
#include "PrinterDrivers/svcconsole/PanelSession.h"
#include "platform/trace/Clock.h"

namespace svc {

namespace {

enum : int {
  kTdQuit = 1,
  kTdPcLabel = 3053, kTdPc = 3054, kTdPrinterLabel = 3055, kTdPrinter = 3056, kTdSetClock = 3057,
  kTdRollover = 3058, kTdDayLabel = 3059, kTdTimeLabel = 3060, kTdDay = 3061, kTdHour = 3062, kTdMinute = 3064,
  kTdSetRollover = 3065, kTdOffset = 3066, kTdHoursLabel = 3067, kTdMinutesLabel = 3068, kTdOffsetHours = 3069,
  kTdOffsetMinutes = 3070, kTdHourRange = 3071, kTdMinuteRange = 3072, kTdSetOffset = 3073, kTdClock = 3074,
};

constexpr int kTdTickMs = 500;
constexpr std::uint32_t kTdBetweenReadsMs = 500;
constexpr std::uint32_t kTdPollTimeoutMs = 100;
// how far the printer's clock read back may be from what was sent: it runs on meanwhile
constexpr long kTdClockSlackSeconds = 120;

QString Two(int n) { return QString::asprintf(n < 0 ? "-%02d" : "%02d", std::abs(n)); }

std::optional<int> NumberOf(const QLineEdit* e) { return ParseNumber(e->text().toStdString()); }

struct ClockValues {
  int day, month, year, hour, minute, second;
};

std::optional<ClockValues> ParseClock(const std::string& reply) {
  ReplyFields f;
  if (ParseReply(&f, reply, 0, ',') != 6 || f.count != 6) return std::nullopt;
  int v[6];
  for (int i = 0; i < 6; ++i) {
    const std::optional<int> n = ParseNumber(f.values[std::size_t(i)]);
    if (!n) return std::nullopt;
    v[i] = *n;
  }
  return ClockValues{v[0], v[1], v[2] + 2000, v[3], v[4], v[5]};
}

long SecondsOf(const ClockValues& c) {
  std::tm t{};
  t.tm_year = c.year - 1900;
  t.tm_mon = c.month - 1;
  t.tm_mday = c.day;
  t.tm_hour = c.hour;
  t.tm_min = c.minute;
  t.tm_sec = c.second;
  return long(timegm(&t));
}

QString Shown(int year, int month, int day, int hour, int minute, int second) {
  return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
}

}  // namespace

PanelTimeDialog::PanelTimeDialog(QWidget* parent, PanelSession& session)
    : DriverDialog(parent, QStringLiteral("3010")), session_(session), timer_(new QTimer(this)) {
  auto* layout = new QGridLayout(this);
  auto edit = [this](int id, int length, bool readOnly) {
    auto* e = Add(new QLineEdit(this), id);
    if (length) e->setMaxLength(length);
    e->setReadOnly(readOnly);
    return e;
  };
  auto* clock = Add(new QGroupBox(this), kTdClock);
  auto* c = new QGridLayout(clock);
  c->addWidget(Add(new QLabel(clock), kTdPcLabel), 0, 0);
  c->addWidget(pc_ = edit(kTdPc, 0, true), 0, 1);
  c->addWidget(Add(new QLabel(clock), kTdPrinterLabel), 1, 0);
  c->addWidget(printer_ = edit(kTdPrinter, 0, true), 1, 1);
  c->addWidget(Add(new QPushButton(clock), kTdSetClock), 2, 0, 1, 2);
  auto* rollover = Add(new QGroupBox(this), kTdRollover);
  auto* r = new QGridLayout(rollover);
  r->addWidget(Add(new QLabel(rollover), kTdDayLabel), 0, 0);
  r->addWidget(day_ = Add(new QComboBox(rollover), kTdDay), 0, 1, 1, 2);
  r->addWidget(Add(new QLabel(rollover), kTdTimeLabel), 1, 0);
  r->addWidget(hour_ = edit(kTdHour, 2, false), 1, 1);
  r->addWidget(minute_ = edit(kTdMinute, 2, false), 1, 2);
  r->addWidget(Add(new QPushButton(rollover), kTdSetRollover), 2, 0, 1, 3);
  auto* offset = Add(new QGroupBox(this), kTdOffset);
  auto* o = new QGridLayout(offset);
  o->addWidget(Add(new QLabel(offset), kTdHoursLabel), 0, 0);
  o->addWidget(offsetHours_ = edit(kTdOffsetHours, 3, false), 0, 1);
  o->addWidget(Add(new QLabel(offset), kTdHourRange), 0, 2);
  o->addWidget(Add(new QLabel(offset), kTdMinutesLabel), 1, 0);
  o->addWidget(offsetMinutes_ = edit(kTdOffsetMinutes, 3, false), 1, 1);
  o->addWidget(Add(new QLabel(offset), kTdMinuteRange), 1, 2);
  o->addWidget(Add(new QPushButton(offset), kTdSetOffset), 2, 0, 1, 3);
  layout->addWidget(clock, 0, 0);
  layout->addWidget(rollover, 1, 0);
  layout->addWidget(offset, 2, 0);
  layout->addWidget(Add(new QPushButton(this), kTdQuit), 3, 0);
  connect(timer_, &QTimer::timeout, this, [this] { Tick(); });
}

bool PanelTimeDialog::OnInitDialog() {
  session_.ApplyTexts(this, {{0, IDS_PANEL_TD_TITLE},        {kTdClock, IDS_PANEL_TD_CLOCK},
                             {kTdPcLabel, IDS_PANEL_TD_PC},   {kTdPrinterLabel, IDS_PANEL_TD_PRINTER},
                             {kTdSetClock, IDS_PANEL_UPDATE}, {kTdRollover, IDS_PANEL_TD_ROLLOVER},
                             {kTdDayLabel, IDS_PANEL_TD_DAY}, {kTdTimeLabel, IDS_PANEL_TD_TIME},
                             {kTdSetRollover, IDS_PANEL_UPDATE}, {kTdOffset, IDS_PANEL_TD_OFFSET},
                             {kTdHoursLabel, IDS_PANEL_TD_HOURS}, {kTdMinutesLabel, IDS_PANEL_TD_MINUTES},
                             {kTdHourRange, IDS_PANEL_TD_HOURRANGE}, {kTdMinuteRange, IDS_PANEL_TD_MINUTERANGE},
                             {kTdSetOffset, IDS_PANEL_UPDATE}, {kTdQuit, IDS_PANEL_QUIT}});
  for (int i = 0; i < 7; ++i) day_->addItem(QString::fromLocal8Bit(session_.Text(IDS_PANEL_TD_DAY0 + i)));
  day_->setCurrentIndex(-1);
  clockReadable_ = ReadRollover();
  if (clockReadable_) {
    PanelChannel::Pause(kTdBetweenReadsMs);
    clockReadable_ = ReadOffset();
  }
  timer_->start(kTdTickMs);
  UpdateButtons();
  return true;
}

bool PanelTimeDialog::ReadRollover() {
  session_.channel.Send(session_.Command("P7O"));
  ReplyFields f;
  if (ParseReply(&f, session_.channel.ReadReply(), 0, ',') != 3 || f.count != 3) return false;
  const auto d = ParseNumber(f.values[0]), h = ParseNumber(f.values[1]), m = ParseNumber(f.values[2]);
  if (!d || !h || !m) return false;
  day_->setCurrentIndex(*d >= 0 && *d < 7 ? *d : -1);
  hour_->setText(Two(*h));
  minute_->setText(Two(*m));
  return true;
}

bool PanelTimeDialog::ReadOffset() {
  session_.channel.Send(session_.Command("POO"));
  ReplyFields f;
  if (ParseReply(&f, session_.channel.ReadReply(), 0, ',') != 2 || f.count != 2) return false;
  const auto h = ParseNumber(f.values[0]), m = ParseNumber(f.values[1]);
  if (!h || !m) return false;
  offsetHours_->setText(Two(*h));
  offsetMinutes_->setText(Two(*m));
  return true;
}

void PanelTimeDialog::Tick() {
  if (busy_ || IsFilling() || ticking_) return;
  ticking_ = true;
  const plat::LocalTime now = plat::LocalNow();
  pc_->setText(Shown(now.year, now.month, now.day, now.hour, now.minute, now.second));
  if (clockReadable_) {
    std::string reply;
    {
      ScopedReplyTimeout poll(session_.channel, kTdPollTimeoutMs, true);
      session_.channel.Send(session_.Command("PFO"));
      reply = session_.channel.ReadReply();
    }
    if (const auto c = ParseClock(reply)) printer_->setText(Shown(c->year, c->month, c->day, c->hour, c->minute, c->second));
  }
  ticking_ = false;
}

void PanelTimeDialog::UpdateButtons() {
  const auto h = NumberOf(hour_), m = NumberOf(minute_);
  const bool ok = h && *h >= 0 && *h < 24 && m && *m >= 0 && *m < 60 && day_->currentIndex() >= 0;
  Control<QPushButton>(kTdSetRollover)->setEnabled(ok);
  Control<QPushButton>(kTdSetOffset)->setEnabled(ok);
}

void PanelTimeDialog::SetClock() {
  busy_ = true;
  const plat::LocalTime now = plat::LocalNow();
  char command[64];
  std::snprintf(command, sizeof command, "PFI,6,%02d,%02d,%02d,%02d,%02d,%02d", now.day, now.month, now.year % 100,
                now.hour, now.minute, now.second);
  session_.channel.Send(session_.Command(command));
  // success only when the printer's clock, read back, shows what was sent
  session_.channel.Send(session_.Command("PFO"));
  const auto back = ParseClock(session_.channel.ReadReply());
  busy_ = false;
  const ClockValues sent{now.day, now.month, now.year, now.hour, now.minute, now.second};
  const bool confirmed = back && std::labs(SecondsOf(*back) - SecondsOf(sent)) <= kTdClockSlackSeconds;
  const std::string text = session_.Text(confirmed ? IDS_PANEL_TD_CLOCKSET : IDS_PANEL_NOTCONFIRMED);
  HostAsk(HostQuestion{.id = confirmed ? "SVCPANELCLOCKSET" : "SVCPANELCLOCKNOTSET", .title = session_.Text(IDS_OK), .text = text, .detail = {}});
}

void PanelTimeDialog::SetRollover() {
  const auto h = NumberOf(hour_), m = NumberOf(minute_);
  if (!h || *h < 0 || *h >= 24 || !m || *m < 0 || *m >= 60 || day_->currentIndex() < 0) {
    QApplication::beep();
    return;
  }
  busy_ = true;
  session_.channel.Send(session_.Command("P7I,3," + std::to_string(day_->currentIndex()) + "," + std::to_string(*h) + "," + std::to_string(*m)));
  busy_ = false;
  HostAsk(HostQuestion{.id = "SVCPANELROLLOVERSET", .title = session_.Text(IDS_OK), .text = session_.Text(IDS_PANEL_TD_ROLLOVERSET), .detail = {}});
  rolloverEdited_ = false;
}

void PanelTimeDialog::SetOffset() {
  const auto h = NumberOf(offsetHours_), m = NumberOf(offsetMinutes_);
  if (!h || *h < -23 || *h > 23 || !m || *m < -59 || *m > 59) {
    QApplication::beep();
    return;
  }
  busy_ = true;
  session_.channel.Send(session_.Command("POI,2," + std::to_string(*h) + "," + std::to_string(*m)));
  busy_ = false;
  HostAsk(HostQuestion{.id = "SVCPANELOFFSETSET", .title = session_.Text(IDS_OK), .text = session_.Text(IDS_PANEL_TD_OFFSETSET), .detail = {}});
  offsetEdited_ = false;
}

void PanelTimeDialog::Quit() {
  if (rolloverEdited_ || offsetEdited_) {
    const int first = rolloverEdited_ && offsetEdited_ ? IDS_PANEL_TD_UNSENTBOTH
                      : offsetEdited_                ? IDS_PANEL_TD_UNSENTOFFSET
                                                     : IDS_PANEL_TD_UNSENTROLLOVER;
    const std::string text = session_.Text(first) + "\n" + session_.Text(IDS_PANEL_TD_QUITANYWAY);
    if (HostAsk(HostQuestion{.id = "SVCPANELUNSENT", .title = session_.Text(IDS_WARNING), .text = text, .detail = {},
                             .buttons = HostButtons::YesNo}) != 1)
      return;
  }
  timer_->stop();
  accept();
}

void PanelTimeDialog::reject() { Quit(); }

void PanelTimeDialog::OnCommand(int id, int) {
  switch (id) {
    case kTdDay:
    case kTdHour:
    case kTdMinute:
      rolloverEdited_ = true;
      UpdateButtons();
      break;
    case kTdOffsetHours:
    case kTdOffsetMinutes:
      offsetEdited_ = true;
      UpdateButtons();
      break;
    case kTdSetClock: SetClock(); break;
    case kTdSetRollover: SetRollover(); break;
    case kTdSetOffset: SetOffset(); break;
    case kTdQuit: Quit(); break;
    default: break;
  }
}

}  // namespace svc
