#include "tools/etipackutil/program/StatusWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/event/MessagePump.h"
#include "platform/trace/Clock.h"
#include "tools/etipackutil/program/Panel.h"
#include "tools/etipackutil/program/PanelTexts.h"

namespace etipack {
namespace {

constexpr int kPollMs = 250;
constexpr unsigned kSilenceMs = 10000;

// A count field: digits with leading blanks; nothing for any other text.
std::optional<long> Count(const QLineEdit* e) {
  const QString t = e->text().trimmed();
  if (t.isEmpty() || e->text().endsWith(' ')) return std::nullopt;
  bool ok = false;
  const long v = t.toLong(&ok);
  for (QChar c : t)
    if (!c.isDigit()) return std::nullopt;
  return ok ? std::optional(v) : std::nullopt;
}

}  // namespace

StatusWindow::StatusWindow(Panel& panel) : panel_(panel) {
  setObjectName("DTPRINTERSTATUS");
  setWindowTitle(Text(543));
  auto* g = new QGridLayout(this);
  toPrint_ = new QLineEdit(this);
  printed_ = new QLineEdit(this);
  pause_ = new QPushButton(Text(520), this);
  stop_ = new QPushButton(Text(557), this);
  alarms_ = new QComboBox(this);
  reset_ = new QPushButton(Text(558), this);
  monitor_ = new QPushButton(Text(522), this);
  clock_ = new QLabel(this);
  firmware_ = new QLabel(this);
  ok_ = new QPushButton(Text(561), this);
  send_ = new QPushButton(Text(559), this);
  receive_ = new QPushButton(Text(560), this);
  g->addWidget(new QLabel(Text(555), this), 0, 0);
  g->addWidget(toPrint_, 0, 1);
  g->addWidget(new QLabel(Text(556), this), 1, 0);
  g->addWidget(printed_, 1, 1);
  g->addWidget(pause_, 2, 0);
  g->addWidget(stop_, 2, 1);
  g->addWidget(alarms_, 3, 0);
  g->addWidget(reset_, 3, 1);
  g->addWidget(monitor_, 4, 0);
  g->addWidget(clock_, 4, 1);
  g->addWidget(new QLabel(Text(563), this), 5, 0);
  g->addWidget(firmware_, 5, 1);
  g->addWidget(send_, 6, 0);
  g->addWidget(receive_, 6, 1);
  g->addWidget(ok_, 7, 1);
  alarms_->setEnabled(false);
  reset_->setEnabled(false);
  timer_.setInterval(kPollMs);
  connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
  // what the user types decides between "Start" and "Pause"; counts the labeller reports do not
  connect(toPrint_, &QLineEdit::textEdited, this, [this] { UpdatePauseText(); });
  connect(pause_, &QPushButton::clicked, this, [this] { TogglePause(); });
  connect(stop_, &QPushButton::clicked, this, [this] { StopPrint(); });
  connect(reset_, &QPushButton::clicked, this, [this] { ResetAlarm(); });
  connect(monitor_, &QPushButton::clicked, this, [this] { monitoring_ ? StopMonitoring() : StartMonitoring(); });
  connect(ok_, &QPushButton::clicked, this, [this] { Leave(kOpenMain); });
  connect(send_, &QPushButton::clicked, this, [this] { SendToPrinter(); });
  connect(receive_, &QPushButton::clicked, this, [this] { ReceiveFromPrinter(); });

  PrinterRecord& r = panel_.Current();
  const bool pauseFirst = panel_.pauseOnOpening;
  if (pauseFirst) TogglePause();
  if (panel_.OpenPort(this)) {
    if (panel_.Link().PreparePrinter()) {
      if (!pauseFirst) pause_->setText(Text(520));
      panel_.Commands().ReadCountersAndAlarmMasks(r, true);
    }
    panel_.ClosePort();
  }
  ok_->setEnabled(!panel_.Link().Silent());
  send_->setEnabled(!panel_.Link().Silent());
  if (pauseFirst) {
    panel_.pauseOnOpening = false;
    r.paused = true;
  }
  ShowValues();
}

void StatusWindow::ShowValues() {
  const PrinterRecord& r = panel_.Current();
  firmware_->setText(QString::fromStdString(r.firmware));
  printed_->setText(QString::number(r.printed));
  toPrint_->setText(QString::number(r.toPrint));
  if (r.paused) pause_->setText(Text(521));
}

void StatusWindow::UpdatePauseText() {
  const PrinterRecord& r = panel_.Current();
  if (r.paused) {
    pause_->setText(Text(521));
    return;
  }
  const auto n = Count(toPrint_);
  pause_->setText(Text(n && *n > 0 ? 534 : 520));
}

void StatusWindow::TakeCounts() {
  PrinterRecord copy = panel_.Current();
  if (const auto n = Count(toPrint_)) copy.toPrint = std::int32_t(*n);
  if (const auto n = Count(printed_)) copy.printed = std::uint32_t(*n);
  if (copy != panel_.Current()) {
    copy.modified = true;
    panel_.Current() = copy;
    panel_.setupChanged = true;
  }
}

void StatusWindow::TogglePause() {
  PrinterRecord& r = panel_.Current();
  const auto number = Count(toPrint_);
  if (!panel_.OpenPort(this)) return;
  LabellerLink& link = panel_.Link();
  bool startMonitor = false;
  if (r.paused) {
    TakeCounts();
    if (panel_.Commands().SendCountersAndAlarmMasks(r) != SendResult::kSent)
      panel_.errorBox(this, Text(504), Text(link.LinkError() ? 548 : 549));
    link.FlushInput();
    link.SendBytes(std::string(1, ctl::kGs));
    pause_->setText(Text(520));
    r.paused = false;
  } else {
    link.FlushInput();
    link.SendBytes(std::string(1, ctl::kEnq));
    char last = 0;
    if (link.WaitForByte(ctl::kAck, &last)) {
      if (number && *number > 0 && *number <= 999999) {
        r.toPrint = std::int32_t(*number);
        char frame[16];
        std::snprintf(frame, sizeof frame, ">N%06ld", *number);
        // the count, then the same frame led by ETX, which starts the run
        link.SendCommand(frame);
        link.SendBytes(std::string(1, ctl::kEtx) + frame + "\r\n");
        startMonitor = !monitoring_;
      }
      pause_->setText(Text(520));
    } else {
      link.SendBytes(std::string{ctl::kEtb, ctl::kEnq});
      if (link.WaitForByte(ctl::kGs, &last)) {
        r.paused = true;
      } else if (last != ctl::kEm) {
        panel_.errorBox(this, Text(504), Text(506));
      }
    }
  }
  panel_.Commands().ReadCountersAndAlarmMasks(r, false);
  ShowValues();
  panel_.ClosePort();
  if (startMonitor) StartMonitoring();
}

void StatusWindow::StopPrint() {
  PrinterRecord& r = panel_.Current();
  if (!panel_.OpenPort(this)) return;
  LabellerLink& link = panel_.Link();
  link.SendBytes(std::string(1, ctl::kFs));
  link.SendCommand(">N000000");
  plat::WaitForMessages(1000);
  panel_.Commands().ReadCountersAndAlarmMasks(r, false);
  ShowValues();
  panel_.ClosePort();
  if (r.paused) TogglePause();
}

void StatusWindow::SendToPrinter() {
  TakeCounts();
  if (!panel_.OpenPort(this)) return;
  if (panel_.Link().PreparePrinter()) {
    pause_->setText(Text(520));
    const SendResult sent = panel_.Commands().SendCountersAndAlarmMasks(panel_.Current());
    if (sent != SendResult::kSent) panel_.errorBox(this, Text(504), Text(sent == SendResult::kLinkError ? 548 : 549));
  } else {
    panel_.errorBox(nullptr, Text(509), Text(506));
  }
  panel_.ClosePort();
}

void StatusWindow::ReceiveFromPrinter() {
  PrinterRecord& r = panel_.Current();
  if (!panel_.OpenPort(this)) return;
  LabellerLink& link = panel_.Link();
  const bool online = link.PreparePrinter();
  ok_->setEnabled(!link.Silent());
  send_->setEnabled(!link.Silent());
  if (online) {
    pause_->setText(Text(520));
    LabellerCommands commands = panel_.Commands();
    if (commands.ReadWorkingParameters(r) && commands.ReadPrinterSettings(r)) commands.ReadCountersAndAlarmMasks(r, true);
  } else {
    panel_.errorBox(nullptr, Text(509), Text(506));
  }
  panel_.ClosePort();
  ShowValues();
}

void StatusWindow::StartMonitoring(bool keepClock) {
  if (monitoring_ || !panel_.OpenPort(this)) return;
  timer_.start();
  if (!keepClock) seconds_ = ticks_ = 0;
  monitor_->setText(Text(523));
  step_ = timeouts_ = cycleAlarms_ = 0;
  buffer_.clear();
  lastQuery_ = plat::TickCount();
  setWindowTitle(Text(544));
  monitoring_ = true;
  ok_->setEnabled(false);
  alarms_->setEnabled(true);
  reset_->setEnabled(true);
}

void StatusWindow::StopMonitoring() {
  if (!monitoring_) return;
  timer_.stop();
  monitor_->setText(Text(522));
  setWindowTitle(Text(543));
  monitoring_ = false;
  panel_.ClosePort();
  alarms_->clear();
  alarms_->setStyleSheet({});
  ok_->setEnabled(true);
  alarms_->setEnabled(false);
  reset_->setEnabled(false);
}

void StatusWindow::Tick() {
  if (++ticks_ % 4 == 0) {
    ++seconds_;
    clock_->setText(QString::asprintf("%03d %02d:%02d:%02d", seconds_ / 86400, seconds_ / 3600 % 24, seconds_ / 60 % 60,
                                      seconds_ % 60));
  }
  if (stepping_) return;
  stepping_ = true;
  const bool goOn = MonitorStep();
  stepping_ = false;
  if (!goOn) StopMonitoring();
}

bool StatusWindow::MonitorStep() {
  PrinterRecord& r = panel_.Current();
  LabellerLink& link = panel_.Link();
  std::string line = "?";
  if (step_ != 0) {
    char chunk[200];
    const int room = int(sizeof chunk) - int(buffer_.size());
    const int n = room > 0 ? panel_.Port().Read(chunk, room) : 0;
    if (n > 0) buffer_.append(chunk, std::size_t(n));
    const std::size_t cr = buffer_.find('\r');
    if (cr == std::string::npos) {
      if (plat::TickCount() - lastQuery_ < kSilenceMs) return true;
      if (++timeouts_ >= 3) {
        panel_.errorBox(nullptr, Text(504), Text(530));
        return false;
      }
    } else {
      line = buffer_.substr(0, cr);
      buffer_.erase(0, cr + 1);
      if (line.empty()) return true;
    }
  }
  const bool valid = line.size() == 6;
  if (valid) timeouts_ = 0;
  static constexpr const char* kNext[] = {"?n", "?N", "?a00", "?a01", "?a02", "?a03", "?n"};
  switch (step_) {
    case 0:
      cycleAlarms_ = 0;
      break;
    case 1:
      if (valid) printed_->setText(QString::number(r.printed = std::uint32_t(std::stoul(line))));
      break;
    case 2:
      if (valid) toPrint_->setText(QString::number(r.toPrint = std::stoi(line)));
      break;
    default:
      if (valid) ShowAlarmGroup(step_ - 3, line);
      break;
  }
  const int sent = step_;
  step_ = step_ == 6 ? 1 : step_ + 1;
  if (sent == 6) cycleAlarms_ = 0;
  if (!link.SendCommand(kNext[sent])) {
    panel_.errorBox(this, Text(504), Text(548));
    return false;
  }
  buffer_.clear();
  lastQuery_ = plat::TickCount();
  return true;
}

void StatusWindow::ShowAlarmGroup(int group, const std::string& answer) {
  if (answer[0] != '0' || answer[1] != char('0' + group)) return;
  for (int bit = 0; bit < 4; ++bit) {
    if (answer[std::size_t(5 - bit)] != '1') continue;
    if (isMinimized()) {
      showNormal();
      restoredByAlarm_ = true;
    }
    if (cycleAlarms_++ == 0) {
      alarmPresent_ = true;
      alarms_->clear();
    }
    alarms_->addItem(Text(610 + 10 * group + bit), group * 65536 + bit);
    if (cycleAlarms_ == 1) alarms_->setCurrentIndex(0);
    alarms_->setEnabled(true);
  }
  if (group == 3 && cycleAlarms_ == 0) {
    alarmPresent_ = false;
    alarms_->clear();
    alarms_->addItem(Text(527));
    alarms_->setCurrentIndex(0);
    alarms_->setEnabled(false);
    if (restoredByAlarm_) {
      showMinimized();
      restoredByAlarm_ = false;
    }
  }
  ColourAlarms();
}

void StatusWindow::ColourAlarms() {
  alarms_->setStyleSheet(alarmPresent_ ? "QComboBox { color: white; background: rgb(255,0,0); }"
                                       : "QComboBox { color: black; background: rgb(0,255,0); }");
}

void StatusWindow::ResetAlarm() {
  if (!alarmPresent_ || alarms_->currentIndex() < 0) return;
  const int data = alarms_->currentData().toInt();
  // the monitor's steps wait while the reset goes out
  stepping_ = true;
  panel_.Commands().ResetAlarm(data / 65536, data % 65536);
  stepping_ = false;
}

void StatusWindow::Leave(int command) {
  if (monitoring_) return;
  TakeCounts();
  QTimer::singleShot(0, &panel_, [p = &panel_, command] { p->Command(command); });
}

void StatusWindow::closeEvent(QCloseEvent* e) {
  if (monitoring_) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
  QTimer::singleShot(0, &panel_, [p = &panel_] { p->Command(kOpenMain); });
}

}  // namespace etipack
