#include "PrinterDrivers/drvbixolon/BixServicePanel.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <chrono>
#include <thread>

#include "PrinterDrivers/drvbixolon/BixRfidService.h"
#include "PrinterDrivers/drvbixolon/BixTexts.h"
#include "PrinterDrivers/framework/Ports.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"

using namespace bixtext;

namespace {

constexpr int kTagLinesAt = 7, kTagLines = 13;
constexpr int kYes = 1;

QString PanelLatin(const std::string& s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }
std::string Word(int id) { return BixText(id).toStdString(); }

std::vector<std::string> ListLines(QListWidget* list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list->count(); ++i) lines.push_back(list->item(i)->text().toStdString());
  return lines;
}

}  // namespace

BixWaitDialog::BixWaitDialog(QWidget* owner, volatile bool* cancel)
    : DriverDialog(owner, QStringLiteral("WAITFINISHED")), cancel_(cancel) {
  setWindowTitle(BixText(IDS_BIX_PLEASE_WAIT));
  setModal(false);
  auto* column = new QVBoxLayout(this);
  column->addWidget(Add(new QPushButton(BixText(IDS_BIX_CANCEL), this), kCancel));
}

void BixWaitDialog::OnCommand(int id, int) {
  if (id != kCancel) return;
  *cancel_ = true;
  hide();  // the panel forgets it when its command ends
}

BixServicePanel::BixServicePanel(QWidget* parent, std::string portName, bool readable, int factor,
                                 BixPanelSettings settings, Opener open)
    : DriverDialog(parent, QStringLiteral("RFIDSERVICEPANEL")),
      portName_(std::move(portName)),
      readable_(readable),
      factor_(factor),
      settings_(settings),
      open_(std::move(open)) {
  setWindowTitle(BixText(IDS_BIX_PANEL) + QStringLiteral(" - ") + PanelLatin(portName_));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(BixText(IDS_BIX_RFID_SETTINGS), this), 0, 0);
  grid->addWidget(new QLabel(BixText(IDS_BIX_PROPERTY), this), 1, 0);
  grid->addWidget(new QLabel(BixText(IDS_BIX_VALUE), this), 1, 1);
  grid->addWidget(Add(new QListWidget(this), kList), 2, 0, 6, 2);
  const std::pair<int, int> buttons[] = {{kReadSettings, IDS_BIX_READ_SETTINGS}, {kReadTag, IDS_BIX_READ_TAG},
                                         {kWriteSettings, IDS_BIX_WRITE_SETTINGS}, {kClearCounters, IDS_BIX_CLEAR_COUNTERS},
                                         {kCalibrate, IDS_BIX_AUTO_CALIBRATE}, {kQuit, IDS_BIX_QUIT}};
  int row = 2;
  for (const auto& [id, text] : buttons) grid->addWidget(Add(new QPushButton(BixText(text), this), id), row++, 2);
  grid->addWidget(Add(new QCheckBox(BixText(IDS_BIX_WRITE_ON_LABEL), this), kWriteOnLabel), 8, 0, 1, 2);
  grid->addWidget(Add(new QCheckBox(BixText(IDS_BIX_COPY_POSITION), this), kCopyPosition), 9, 0, 1, 2);
  if (!readable_) grid->addWidget(Add(new QLabel(BixText(IDS_BIX_NO_ANSWER), this), kNoAnswer), 10, 0, 1, 3);
}

bool BixServicePanel::OnInitDialog() {
  Filling filling(this);
  // a port that cannot answer: no reading, and a tag is written on a label
  if (!readable_) {
    Control<QPushButton>(kReadSettings)->setEnabled(false);
    Control<QCheckBox>(kWriteOnLabel)->setEnabled(false);
    Control<QCheckBox>(kWriteOnLabel)->setChecked(true);
  }
  Control<QCheckBox>(kCopyPosition)->setEnabled(false);
  Control<QCheckBox>(kCopyPosition)->setChecked(false);
  return true;
}

bool BixServicePanel::Confirm(const char* id, int text, int detail) {
  return HostAsk({id, Word(IDS_BIX_CONTINUE), Word(text), Word(detail), HostButtons::YesNo}) == kYes;
}

PORT_RECORD* BixServicePanel::Open(const char* document) {
  PORT_RECORD* port = open_ ? open_(document) : nullptr;
  if (!port)
    HostAsk({"BixPortFailed", Word(IDS_BIX_ERROR), Word(IDS_BIX_PORT_FAILED) + ":\r\n\"" + portName_ + "\"", "",
             HostButtons::Ok});
  return port;
}

void BixServicePanel::ShowWait() {
  cancel_ = false;
  if (wait_) return;
  wait_ = new BixWaitDialog(this, &cancel_);
  wait_->Start();
  wait_->show();
}

void BixServicePanel::EndWait() { delete wait_.data(); }

BixRfidReader BixServicePanel::Reader(PORT_RECORD* port) {
  return BixRfidReader(port, PortGetType(port) == PORT_Usb, &cancel_, [](unsigned ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  });
}

void BixServicePanel::ReadSettings() {
  if (!readable_) return;
  PORT_RECORD* port = Open("RFID_ReadSetting");
  if (!port) return;
  auto* list = Control<QListWidget>(kList);
  list->clear();
  Control<QCheckBox>(kCopyPosition)->setEnabled(false);
  BixRfidReader reader = Reader(port);
  const std::vector<std::string> lines = BixReadRfidSettings(reader, factor_);
  for (const std::string& line : lines) list->addItem(PanelLatin(line));
  Control<QCheckBox>(kCopyPosition)->setEnabled(!lines.empty());
  PortFinishJob(port);
}

void BixServicePanel::ReadTag() {
  PORT_RECORD* port = Open("RFID_ClearCounters");
  if (!port) return;
  ShowWait();
  BixRfidReader reader = Reader(port);
  const std::optional<std::string> answer = reader.ReadTag(Control<QCheckBox>(kWriteOnLabel)->isChecked());
  PortFinishJob(port);
  EndWait();
  if (!answer) return;
  auto* list = Control<QListWidget>(kList);
  if (list->count() > 0) {
    for (int i = 0; i < kTagLines && list->count() > kTagLinesAt; ++i) delete list->takeItem(kTagLinesAt);
    list->addItem(QStringLiteral(" "));
  }
  for (const std::string& line : BixTagLines(*answer)) list->addItem(PanelLatin(line));
}

void BixServicePanel::OnCommand(int id, int) {
  // while a command waits for the printer only the wait dialog's Cancel counts
  if (IsFilling() || busy_) return;
  busy_ = true;
  Command(id);
  EndWait();
  busy_ = false;
}

void BixServicePanel::Command(int id) {
  if (id == kQuit) {
    copied_.reset();
    if (Control<QCheckBox>(kCopyPosition)->isChecked())
      copied_ = BixCodingPositionUnits(ListLines(Control<QListWidget>(kList)), factor_);
    done(copied_ ? 1 : 0);
  } else if (id == kReadSettings) {
    ShowWait();
    ReadSettings();
  } else if (id == kReadTag) {
    if (!Confirm("BixReadTag", IDS_BIX_CONFIRM_READ_TAG, IDS_BIX_LABEL_LOADED)) return;
    ReadTag();
  } else if (id == kClearCounters || id == kWriteSettings) {
    const bool clear = id == kClearCounters;
    if (!Confirm(clear ? "BixClearCounters" : "BixWriteSettings", clear ? IDS_BIX_CONFIRM_CLEAR : IDS_BIX_CONFIRM_WRITE,
                 IDS_BIX_TURN_ON))
      return;
    PORT_RECORD* port = Open("RFID_ClearCounters");
    if (!port) return;
    ShowWait();
    BixRfidReader reader = Reader(port);
    if (clear) reader.ClearCounters();
    else reader.WriteSettings(settings_.retries, settings_.labelRetries, settings_.power);
    PortFinishJob(port);
    ReadSettings();
  } else if (id == kCalibrate) {
    if (!Confirm("BixCalibrate", IDS_BIX_CONFIRM_CALIBRATE, IDS_BIX_TURN_ON)) return;
    PORT_RECORD* port = Open("RFID_Calibrate");
    if (!port) return;
    BixRfidReader(port, PortGetType(port) == PORT_Usb).Calibrate(Control<QCheckBox>(kWriteOnLabel)->isChecked());
    PortFinishJob(port);
    HostAsk({"BixCalibrated", Word(IDS_BIX_IMPORTANT), Word(IDS_BIX_WAIT_PRINTER), "", HostButtons::Ok});
  }
}
