#include "tools/etipackutil/program/SubWindows.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "PrinterDrivers/drvrs485/Rs485Service.h"
#include "tools/etipackutil/program/Panel.h"
#include "tools/etipackutil/program/PanelTexts.h"
#include "tools/etipackutil/program/SpinField.h"

namespace etipack {
namespace {

QDialogButtonBox* OkCancel(QDialog* d, QLayout* layout, std::function<void()> ok) {
  auto* buttons = new QDialogButtonBox(d);
  buttons->addButton(Text(668), QDialogButtonBox::AcceptRole)->setObjectName("1");
  buttons->addButton(Text(669), QDialogButtonBox::RejectRole)->setObjectName("2");
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, d, std::move(ok));
  QObject::connect(buttons, &QDialogButtonBox::rejected, d, [d] { d->done(0); });
  return buttons;
}

// A form's record copy taking the place of the record when it differs.
void Store(Panel& panel, const PrinterRecord& copy) {
  if (copy == panel.Current()) return;
  PrinterRecord changed = copy;
  changed.modified = true;
  panel.Current() = changed;
  panel.setupChanged = true;
}

}  // namespace

AlarmsDialog::AlarmsDialog(QWidget* owner, Panel& panel) : QDialog(owner), panel_(panel) {
  setObjectName("DTALARMS");
  setWindowTitle(Text(673));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  for (int i = 0; i < 16; ++i) {
    auto* box = new QCheckBox(Text(610 + 10 * (i / 4) + i % 4), this);
    box->setObjectName(QString::number(1900 + i));
    box->setChecked(panel.Current().alarmEnable[std::size_t(i)] != 0);
    grid->addWidget(box, i % 4, i / 4);
    boxes_[std::size_t(i)] = box;
  }
  OkCancel(this, layout, [this] { Ok(); });
}

void AlarmsDialog::Ok() {
  PrinterRecord& r = panel_.Current();
  bool differs = false;
  for (std::size_t i = 0; i < 16; ++i) differs |= (r.alarmEnable[i] != 0) != boxes_[i]->isChecked();
  if (differs) {
    for (std::size_t i = 0; i < 16; ++i) r.alarmEnable[i] = boxes_[i]->isChecked() ? 1 : 0;
    panel_.setupChanged = true;
    if (panel_.OpenPort(this)) {
      if (panel_.Link().PreparePrinter())
        panel_.SendFailed(this, panel_.Commands().SendCountersAndAlarmMasks(r));
      else
        panel_.errorBox(nullptr, Text(509), Text(506));
      panel_.ClosePort();
    }
  }
  done(1);
}

SignalLevelDialog::SignalLevelDialog(QWidget* owner, Panel& panel) : QDialog(owner), panel_(panel) {
  setObjectName("DTSIGNALLEVEL");
  setWindowTitle(Text(714));
  auto* layout = new QVBoxLayout(this);
  // each group's buttons stand for low, high, low-high and high-low
  static constexpr int kModes[] = {0, 1, 3, 2};
  static constexpr int kModeTexts[] = {710, 711, 712, 713};
  for (int input = 0; input < 5; ++input) {
    auto* box = new QGroupBox(Text(705 + input), this);
    auto* row = new QHBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (int b = 0; b < 4; ++b) {
      auto* radio = new QRadioButton(Text(kModeTexts[b]), box);
      radio->setObjectName(QString::number(1500 + 4 * input + b));
      group->addButton(radio, kModes[b]);
      row->addWidget(radio);
    }
    if (QAbstractButton* on = group->button(panel.Current().triggerMode[std::size_t(input)])) on->setChecked(true);
    groups_[std::size_t(input)] = group;
    layout->addWidget(box);
  }
  OkCancel(this, layout, [this] { Ok(); });
}

void SignalLevelDialog::Ok() {
  PrinterRecord copy = panel_.Current();
  for (std::size_t i = 0; i < 5; ++i) copy.triggerMode[i] = std::max(groups_[i]->checkedId(), 0);
  Store(panel_, copy);
  done(1);
}

TimersDialog::TimersDialog(QWidget* owner, Panel& panel) : QDialog(owner), panel_(panel) {
  setObjectName("DTTIMERS");
  setWindowTitle(Text(725));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  for (int i = 0; i < 8; ++i) {
    grid->addWidget(new QLabel(Text(715 + i), this), i, 0);
    auto* field = new SpinField(this, 1400 + i, 5000 + 2 * i, kTimerSpin);
    field->Edit()->setText(QString::number(panel.Current().timer[std::size_t(i)]));
    grid->addWidget(field, i, 1);
    timers_[std::size_t(i)] = field;
  }
  clock_ = new QCheckBox(Text(723), this);
  clock_->setObjectName("1408");
  sendClock_ = new QCheckBox(Text(724), this);
  sendClock_->setObjectName("1409");
  clock_->setChecked(panel.Current().clockEnabled);
  sendClock_->setChecked(panel.Current().sendClockCommands);
  layout->addWidget(clock_);
  layout->addWidget(sendClock_);
  OkCancel(this, layout, [this] { Ok(); });
}

void TimersDialog::Ok() {
  PrinterRecord copy = panel_.Current();
  for (std::size_t i = 0; i < 8; ++i)
    if (const auto v = FieldNumber(timers_[i]->Edit()->text().toStdString()); v && *v <= kTimerSpin.highest)
      copy.timer[i] = std::int32_t(*v);
  copy.clockEnabled = clock_->isChecked();
  copy.sendClockCommands = sendClock_->isChecked();
  if (copy != panel_.Current()) {
    Store(panel_, copy);
    if (panel_.OpenPort(this)) {
      if (panel_.Link().PreparePrinter())
        panel_.SendFailed(this, panel_.Commands().SendConfiguration(panel_.Current(), panel_.config.BuiltInConfiguration()));
      else
        panel_.errorBox(nullptr, Text(509), Text(506));
      panel_.ClosePort();
    }
  }
  done(1);
}

MaintenanceDialog::MaintenanceDialog(QWidget* owner, Panel& panel, bool calibrationOnly)
    : QDialog(owner), panel_(panel) {
  setObjectName(calibrationOnly ? "DTCALIBRATE" : "DTADVCONFIG");
  setWindowTitle(Text(calibrationOnly ? 734 : 733));
  auto* layout = new QVBoxLayout(this);
  struct Row {
    int id, text, operation;
    const char* text12;  // the raw-text operation's command
  };
  using namespace rs485service;
  // the driver's operations where it has one; the memory copies as raw text
  static constexpr Row kRows[] = {{2000, 727, kRawText, "\x1b>R12\r"}, {2001, 728, kRawText, "\x1b>R13\r"},
                                  {2002, 729, kRawText, "\x1b>R14\r"}, {2003, 730, kMeasureLength, ""},
                                  {2004, 731, kCalibrateCell, ""},    {2005, 732, kR3, ""}};
  for (const Row& row : kRows) {
    if (calibrationOnly && row.id != 2003 && row.id != 2004) continue;
    auto* b = new QPushButton(Text(row.text), this);
    b->setObjectName(QString::number(row.id));
    // measuring and calibrating work on labels only
    if (row.id == 2003 || row.id == 2004) b->setEnabled(panel.Current().operationMode == 1);
    connect(b, &QPushButton::clicked, this, [this, row] { Send(row.id, row.operation, row.text12); });
    layout->addWidget(b);
  }
  auto* quit = new QPushButton(Text(653), this);
  quit->setObjectName("2");
  connect(quit, &QPushButton::clicked, this, [this] { done(0); });
  layout->addWidget(quit);
}

void MaintenanceDialog::Send(int button, int operation, const char* text) {
  if (button == 2004 && !panel_.okCancel(this, {}, Text(535))) return;
  if (!panel_.OpenPort(this)) return;
  if (!panel_.Port().Service(operation, text)) panel_.errorBox(this, Text(504), Text(548));
  panel_.ClosePort();
  QApplication::beep();
}

LineDialog::LineDialog(QWidget* owner, Panel& panel) : QDialog(owner) {
  setObjectName("TRANSPAR");
  setWindowTitle(Text(750));
  const PrinterRecord& r = panel.Current();
  const LineSettings line = FromLineWord(r.lineParameters);
  auto* layout = new QVBoxLayout(this);
  auto group = [&](int title, std::initializer_list<std::pair<int, QString>> buttons, int on) {
    auto* box = new QGroupBox(Text(title), this);
    auto* row = new QHBoxLayout(box);
    for (const auto& [id, text] : buttons) {
      auto* radio = new QRadioButton(text, box);
      radio->setObjectName(QString::number(id));
      radio->setAutoExclusive(false);
      radio->setChecked(id == on);
      radio->setEnabled(false);
      row->addWidget(radio);
    }
    layout->addWidget(box);
  };
  group(751, {{1800, "COM1"}, {1801, "COM2"}, {1802, "COM3"}, {1803, "COM4"}}, 1800 + r.serialPortIndex);
  static constexpr int kRates[] = {110, 150, 300, 600, 1200, 2400, 4800, 9600, 19200, 38400};
  int rate = 7;  // a rate outside the list shows 9600
  for (int i = 0; i < 10; ++i)
    if (kRates[i] == line.baud) rate = i;
  std::initializer_list<std::pair<int, QString>> rates = {
      {1810, "110"},  {1811, "150"},  {1812, "300"},   {1813, "600"},   {1814, "1200"},
      {1815, "2400"}, {1816, "4800"}, {1817, "9600"}, {1818, "19200"}, {1819, "38400"}};
  group(752, rates, 1810 + rate);
  group(753, {{1820, Text(754)}, {1821, Text(755)}, {1822, Text(756)}},
        line.parity == 'O' ? 1821 : line.parity == 'E' ? 1822 : 1820);
  group(757, {{1830, Text(759)}, {1831, Text(760)}}, line.stopBits == 2 ? 1831 : 1830);
  group(758, {{1840, Text(761)}, {1841, Text(762)}}, line.dataBits == 7 ? 1840 : 1841);
  auto* quit = new QPushButton(Text(653), this);
  quit->setObjectName("2");
  connect(quit, &QPushButton::clicked, this, [this] { done(0); });
  layout->addWidget(quit);
}

AboutBox::AboutBox(QWidget* owner, bool animated) : QDialog(owner) {
  setObjectName("DTABOUT");
  setWindowTitle(Text(660));
  auto* layout = new QVBoxLayout(this);
  auto* logo = new QLabel(this);
  logo->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(64, 64));
  layout->addWidget(logo);
  layout->addWidget(new QLabel(Text(540), this));
  layout->addWidget(new QLabel(Text(771), this));
  auto* foot = new QWidget(this);
  foot->setFixedSize(30 * 8 + 32, 32);
  layout->addWidget(foot);
  auto* ok = new QPushButton(Text(668), this);
  ok->setObjectName("1");
  connect(ok, &QPushButton::clicked, this, [this] { done(1); });
  layout->addWidget(ok);
  if (!animated) return;
  // the figure steps 8 pixels every 250 ms, 30 steps, then stands still
  figure_ = new QLabel(foot);
  figure_->setPixmap(style()->standardIcon(QStyle::SP_ArrowRight).pixmap(24, 24));
  walk_.setInterval(250);
  connect(&walk_, &QTimer::timeout, this, [this] {
    figure_->move(8 * ++steps_, 4);
    figure_->setPixmap(style()->standardIcon(steps_ % 2 ? QStyle::SP_ArrowForward : QStyle::SP_ArrowRight).pixmap(24, 24));
    if (steps_ == 30) {
      walk_.stop();
      figure_->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(24, 24));
    }
  });
  walk_.start();
}

namespace {

class Logo : public QLabel {
 public:
  explicit Logo(QWidget* parent) : QLabel(parent) {
    setObjectName("1350");
    setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint())) return;
    AboutBox box(window(), true);
    box.exec();
  }
};

}  // namespace

QWidget* PanelLogo(QWidget* window) { return new Logo(window); }

}  // namespace etipack
