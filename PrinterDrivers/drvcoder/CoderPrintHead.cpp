#include "PrinterDrivers/drvcoder/CoderPrintHead.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cstdio>
#include <string>

#include "PrinterDrivers/drvcoder/CoderScreenTexts.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "ui/widgets/WindowPlacement.h"

namespace {

constexpr std::size_t kLongestHistoryLine = 99;

std::string HeadWords(int text) { return CoderScreenText(text).toStdString(); }

void HeadRefuse(const char* box, int text) {
  QApplication::beep();
  HostAsk({box, HeadWords(IDS_ERRORMSG), HeadWords(text), {}, HostButtons::Ok});
}

}  // namespace

CoderPrintHeadDialog::CoderPrintHeadDialog(QWidget* parent, CoderServiceLink& link, bool resistanceOnly)
    : DriverDialog(parent, link.LongForm() ? "TT53PRINTHEAD" : "TT64PRINTHEAD"), link_(link), resistanceOnly_(resistanceOnly) {
  setWindowTitle(CoderScreenText(IDS_PRINTHEAD_HEADING));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(CoderScreenText(IDS_PRINTHEAD_TXMAINTENANCECOUNTER), this), 0, 0);
  counter_ = new QLabel(this);
  counter_->setObjectName(QString::number(kCounter));
  grid->addWidget(counter_, 0, 1);
  grid->addWidget(Add(new QPushButton(CoderScreenText(IDS_RESETMAINTENANCECOUNT), this), kReset), 0, 2);
  grid->addWidget(new QLabel(CoderScreenText(IDS_PRINTHEAD_GRPHISTORY), this), 1, 0, 1, 3);
  history_ = new QListWidget(this);
  history_->setObjectName(QString::number(kHistory));
  grid->addWidget(history_, 2, 0, 1, 3);
  grid->addWidget(Add(new QPushButton(CoderScreenText(IDS_SETPRINTHEADRESISTANCE), this), kSetResistance), 3, 0, 1, 3);
  auto* buttons = new QDialogButtonBox(this);
  Add(buttons->addButton(CoderScreenText(IDS_QUIT), QDialogButtonBox::RejectRole), kQuit);
  grid->addWidget(buttons, 4, 0, 1, 3);
}

bool CoderPrintHeadDialog::WithHistory() const { return link_.LongForm() || link_.Replies().extendedStatus; }

bool CoderPrintHeadDialog::OnInitDialog() {
  counter_->setText(QString::number(link_.Replies().maintenance));
  counter_->setEnabled(!resistanceOnly_);
  Control<QPushButton>(kReset)->setEnabled(!resistanceOnly_);
  history_->setVisible(WithHistory());
  Control<QPushButton>(kSetResistance)->setVisible(WithHistory());
  if (WithHistory()) FillHistory();
  return true;
}

// One entry a line ended by LF, CR left out; a last line without its LF is not listed.
void CoderPrintHeadDialog::FillHistory() {
  history_->clear();
  std::string line;
  for (char c : link_.Replies().history) {
    if (c == '\r') continue;
    if (c != '\n') {
      if (line.size() < kLongestHistoryLine) line += c;
      continue;
    }
    history_->addItem(QString::fromStdString(line));
    line.clear();
  }
}

void CoderPrintHeadDialog::OnCommand(int id, int) {
  switch (id) {
    case kQuit:
      reject();
      break;
    case kReset:
      if (HostAsk({"CoderResetMaintenance", HeadWords(IDS_OBS), HeadWords(IDS_RESETMAINTENANCE), {}, HostButtons::YesNo}) != 1)
        break;
      if (!link_.Open()) break;
      link_.SendSetting("ZM");
      if (link_.Query("ZRM", kCoderReplyMaintenance)) counter_->setText(QString::number(link_.Replies().maintenance));
      link_.Close();
      break;
    case kSetResistance: {
      CoderHeadResistanceDialog d(this, link_);
      d.Start();
      ui::CenterWindowInWorkArea(&d);
      if (d.exec() != QDialog::Accepted || !link_.Open()) break;
      if (link_.Query("ZRI", kCoderReplyHistory)) FillHistory();
      link_.Close();
      break;
    }
    default:
      break;
  }
}

CoderHeadResistanceDialog::CoderHeadResistanceDialog(QWidget* parent, CoderServiceLink& link)
    : DriverDialog(parent, "SETHEADRESISTANCE"), link_(link) {
  setWindowTitle(CoderScreenText(IDS_SETPRINTHEADRESISTANCE));
  auto* grid = new QGridLayout(this);
  auto row = [&](int text, int id, int rangeId, int at) {
    grid->addWidget(new QLabel(CoderScreenText(text), this), at, 0);
    auto* edit = Add(new QLineEdit(this), id);
    edit->setMaxLength(4);
    grid->addWidget(edit, at, 1);
    auto* range = new QLabel(this);
    range->setObjectName(QString::number(rangeId));
    grid->addWidget(range, at, 2);
    return edit;
  };
  resistance_ = row(IDS_PRINTHEAD_TXRESISTANCE, kResistance, kLimits, 0);
  serial_ = row(IDS_PRINTHEAD_TXSERIALNUMBER, kSerial, kSerialRange, 1);
  auto* buttons = new QDialogButtonBox(this);
  Add(buttons->addButton(CoderScreenText(IDS_OK), QDialogButtonBox::AcceptRole), kOk);
  Add(buttons->addButton(CoderScreenText(IDS_CANCEL), QDialogButtonBox::RejectRole), kCancel);
  grid->addWidget(buttons, 2, 0, 1, 3);
}

bool CoderHeadResistanceDialog::OnInitDialog() {
  const CoderReplyValues& r = link_.Replies();
  Control<QLabel>(kSerialRange)->setText(QStringLiteral("(0000-9999)"));
  Control<QLabel>(kLimits)->setText(QString::asprintf("(%04d-%04d)", r.resistanceMin, r.resistanceMax));
  return true;
}

void CoderHeadResistanceDialog::OnCommand(int id, int) {
  if (id == kCancel) reject();
  if (id != kOk) return;
  bool serialOk = false, resistanceOk = false;
  const int serial = serial_->text().trimmed().toInt(&serialOk);
  const int resistance = resistance_->text().trimmed().toInt(&resistanceOk);
  if (!serialOk || serial < 0) return HeadRefuse("CoderBadSerial", IDS_BADSERIALNO);
  const CoderReplyValues& r = link_.Replies();
  if (!resistanceOk || resistance < r.resistanceMin || resistance > r.resistanceMax)
    return HeadRefuse("CoderBadResistance", IDS_BADRESISTANCE);
  if (link_.Open()) {
    char command[16];
    std::snprintf(command, sizeof command, "ZN%04d", serial);
    link_.SendSetting(command);
    std::snprintf(command, sizeof command, "P%04d", resistance);
    link_.SendSetting(command);
    link_.Close();
  }
  accept();
}
