#include "tools/etipackutil/program/StatusWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "PrinterDrivers/drvrs485/Rs485Service.h"
#include "platform/event/MessagePump.h"
#include "platform/trace/Clock.h"
#include "tools/etipackutil/program/Panel.h"
#include "tools/etipackutil/program/PanelTexts.h"
#include "tools/etipackutil/program/SpinField.h"
#include "tools/etipackutil/program/SubWindows.h"

namespace etipack {
namespace {

constexpr int kPollMs = 250;
constexpr unsigned kSilenceMs = 10000;

std::optional<std::int64_t> Count(const QLineEdit* e) { return FieldNumber(e->text().toStdString()); }

}  // namespace

StatusWindow::StatusWindow(Panel& panel) : panel_(panel) {
  setObjectName("DTPRINTERSTATUS");
  auto* g = new QGridLayout(this);
  auto* toPrint = new SpinField(this, 1702, 5122, kCountSpin);
  auto* printed = new SpinField(this, 1703, 5124, kCountSpin);
  toPrint_ = toPrint->Edit();
  printed_ = printed->Edit();
  pause_ = Button(this, 1706, 520);
  stop_ = Button(this, 1707, 664);
  alarms_ = new QComboBox(this);
  alarms_->setObjectName("1704");
  reset_ = Button(this, 1705, 665);
  monitor_ = Button(this, 1708, 522);
  clock_ = new QLabel(this);
  clock_->setObjectName("1709");
  firmware_ = new QLabel(this);
  firmware_->setObjectName("1714");
  ok_ = Button(this, 1, 668);
  send_ = Button(this, 1710, 666);
  receive_ = Button(this, 1713, 667);
  auto* download = Button(this, 1621, 672);
  auto* alarmSettings = Button(this, 1716, 673);
  auto* working = Button(this, 1700, 674);
  config_ = Button(this, 1701, 675);
  auto* cancel = Button(this, 2, 669);
  g->addWidget(PanelLogo(this), 10, 0);
  g->addWidget(new QLabel(Text(662), this), 0, 0);
  g->addWidget(toPrint, 0, 1);
  g->addWidget(new QLabel(Text(663), this), 1, 0);
  g->addWidget(printed, 1, 1);
  g->addWidget(pause_, 2, 0);
  g->addWidget(stop_, 2, 1);
  g->addWidget(alarms_, 3, 0);
  g->addWidget(reset_, 3, 1);
  g->addWidget(monitor_, 4, 0);
  g->addWidget(clock_, 4, 1);
  g->addWidget(new QLabel(Text(670), this), 5, 0);
  g->addWidget(firmware_, 5, 1);
  g->addWidget(send_, 6, 0);
  g->addWidget(receive_, 6, 1);
  g->addWidget(download, 7, 0);
  g->addWidget(alarmSettings, 7, 1);
  g->addWidget(working, 8, 0);
  g->addWidget(config_, 8, 1);
  g->addWidget(ok_, 9, 0);
  g->addWidget(cancel, 9, 1);
  // the Cancel of the window sets that have one
  cancel->setVisible(LanguageBaseOf() == 0 || LanguageBaseOf() == 4000);
  offWhileMonitoring_ = {working, config_, send_, receive_, download, ok_, cancel};
  alarms_->setEnabled(false);
  reset_->setEnabled(false);
  timer_.setInterval(kPollMs);
  connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
  // what the user types decides between "Start" and "Pause"; counts the labeller reports do not
  connect(toPrint_, &QLineEdit::textChanged, this, [this] {
    if (!showingCounts_) UpdatePauseText();
  });
  connect(pause_, &QPushButton::clicked, this, [this] { TogglePause(); });
  connect(stop_, &QPushButton::clicked, this, [this] { StopPrint(); });
  connect(reset_, &QPushButton::clicked, this, [this] { ResetAlarm(); });
  connect(monitor_, &QPushButton::clicked, this, [this] { monitoring_ ? StopMonitoring() : StartMonitoring(); });
  connect(ok_, &QPushButton::clicked, this, [this] { Leave(kOpenMain); });
  connect(working, &QPushButton::clicked, this, [this] { Leave(kOpenWorking); });
  connect(config_, &QPushButton::clicked, this, [this] {
    if (panel_.config.BuiltInConfiguration()) Leave(kOpenConfig);
  });
  connect(cancel, &QPushButton::clicked, this, [this] {
    if (!monitoring_) panel_.LeaveTo(this, kOpenMain);
  });
  connect(send_, &QPushButton::clicked, this, [this] { SendToPrinter(); });
  connect(receive_, &QPushButton::clicked, this, [this] { ReceiveFromPrinter(); });
  connect(download, &QPushButton::clicked, this, [this] { panel_.DownloadFile(this); });
  connect(alarmSettings, &QPushButton::clicked, this, [this] { AlarmSettings(); });

  panel_.Decorate(this, 543);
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
  config_->setVisible(!panel_.config.runConfig.empty());
  ShowValues();
}

void StatusWindow::ShowValues() {
  const PrinterRecord& r = panel_.Current();
  firmware_->setText(QString::fromStdString(r.firmware));
  printed_->setText(QString::number(r.printed));
  ShowToPrint(r.toPrint);
  if (r.paused) pause_->setText(Text(521));
}

void StatusWindow::ShowToPrint(std::int32_t count) {
  showingCounts_ = true;
  toPrint_->setText(QString::number(count));
  showingCounts_ = false;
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
  const auto number = Count(toPrint_);
  if (panel_.Current().paused) TakeCounts();
  const bool wasPaused = panel_.Current().paused;
  const bool started = panel_.TogglePause(this, number);
  if (wasPaused || started || !panel_.Current().paused) pause_->setText(Text(520));
  ShowValues();
  if (started && !monitoring_) StartMonitoring();
}

void StatusWindow::StopPrint() {
  if (panel_.busy) return;
  PrinterRecord& r = panel_.Current();
  if (!panel_.OpenPort(this)) return;
  // FS, then the count set to nothing, written by the driver as it is
  panel_.Port().Service(rs485service::kRawText, "\x1c\x1b>N000000\r");
  plat::WaitForMessages(1000);
  panel_.Commands().ReadCountersAndAlarmMasks(r, false);
  ShowValues();
  panel_.ClosePort();
  if (r.paused) TogglePause();
}

void StatusWindow::SendToPrinter() {
  if (panel_.busy) return;
  Panel::Busy busy(panel_);
  TakeCounts();
  if (!panel_.OpenPort(this)) return;
  if (panel_.Link().PreparePrinter()) {
    pause_->setText(Text(520));
    panel_.SendFailed(this, panel_.Commands().SendCountersAndAlarmMasks(panel_.Current()));
  } else {
    panel_.errorBox(nullptr, Text(509), Text(506));
  }
  panel_.ClosePort();
}

void StatusWindow::ReceiveFromPrinter() {
  if (panel_.busy) return;
  Panel::Busy busy(panel_);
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
  setWindowTitle(panel_.TitleWithPort(544));
  monitoring_ = true;
  for (QWidget* w : offWhileMonitoring_) w->setEnabled(false);
  alarms_->setEnabled(true);
  reset_->setEnabled(true);
}

void StatusWindow::StopMonitoring() {
  if (!monitoring_) return;
  timer_.stop();
  monitor_->setText(Text(522));
  setWindowTitle(panel_.TitleWithPort(543));
  monitoring_ = false;
  panel_.ClosePort();
  alarms_->clear();
  alarms_->setStyleSheet({});
  for (QWidget* w : offWhileMonitoring_) w->setEnabled(true);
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
      if (valid) ShowToPrint(r.toPrint = std::stoi(line));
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
  if (!panel_.AskSendChanges(this)) return;
  panel_.LeaveTo(this, command);
}

void StatusWindow::AlarmSettings() {
  AlarmsDialog dialog(this, panel_);
  dialog.exec();
}

void StatusWindow::closeEvent(QCloseEvent* e) {
  if (monitoring_) {
    e->ignore();
    return;
  }
  e->ignore();
  panel_.LeaveTo(this, kOpenMain);
}

}  // namespace etipack
