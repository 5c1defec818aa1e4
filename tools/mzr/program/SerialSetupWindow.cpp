#include "tools/mzr/program/SerialSetupWindow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <sstream>

#include "platform/serial/RawLine.h"
#include "tools/mzr/program/MzrTexts.h"
#include "tools/mzr/program/ToolLink.h"

namespace mzr {

SerialSetupWindow::SerialSetupWindow(ToolLink& tool, std::filesystem::path portTable)
    : tool_(tool), portTable_(std::move(portTable)) {
  setObjectName("Form_SerialPort");
  setWindowTitle(Text("SERIAL_CAPTION"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* top = new QVBoxLayout(this);
  top->addWidget(new QLabel(Text("SERIAL_PORTS")));
  ports_ = new QListWidget;
  top->addWidget(ports_, 1);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(Text("SERIAL_RATE")));
  rate_ = new QComboBox;
  for (int baud : SearchRates())
    if (plat::serial::RawLineRate(baud)) rate_->addItem(QString::number(baud));
  rate_->setCurrentText("115200");
  row->addWidget(rate_);
  keep_ = new QPushButton(Text("SERIAL_SAVE"));
  open_ = new QPushButton(Text("SERIAL_OPEN"));
  row->addWidget(keep_);
  row->addWidget(open_);
  top->addLayout(row);
  connect(keep_, &QPushButton::clicked, this, &SerialSetupWindow::KeepCandidates);
  connect(open_, &QPushButton::clicked, this, &SerialSetupWindow::OpenChosen);
}

void SerialSetupWindow::showEvent(QShowEvent* e) {
  Refill();
  QWidget::showEvent(e);
}

void SerialSetupWindow::Refill() {
  ports_->clear();
  std::istringstream words(tool_.Settings().Read("Serial", "Candidates"));
  std::vector<std::string> candidates;
  for (std::string w; words >> w;) candidates.push_back(w);
  const auto present = ListSerialPorts(portTable_);
  for (const SerialPortName& p : present) {
    auto* item = new QListWidgetItem(QString::fromStdString(p.name + "  (" + p.device + ")"), ports_);
    item->setData(Qt::UserRole, QString::fromStdString(p.name));
    item->setData(Qt::UserRole + 1, QString::fromStdString(p.device));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    const bool listed = std::find(candidates.begin(), candidates.end(), p.name) != candidates.end();
    item->setCheckState(listed ? Qt::Checked : Qt::Unchecked);
  }
  if (present.empty()) ports_->addItem(Text("SERIAL_NO_PORTS"));
  open_->setEnabled(!present.empty());
}

void SerialSetupWindow::KeepCandidates() {
  std::string names;
  for (int i = 0; i < ports_->count(); ++i) {
    const QListWidgetItem* item = ports_->item(i);
    if (item->checkState() != Qt::Checked) continue;
    names += (names.empty() ? "" : " ") + item->data(Qt::UserRole).toString().toStdString();
  }
  tool_.Settings().Write("Serial", "Candidates", names);
}

void SerialSetupWindow::OpenChosen() {
  const QListWidgetItem* item = ports_->currentItem();
  if (!item || item->data(Qt::UserRole).toString().isEmpty()) return;
  tool_.Close();
  if (tool_.Link().OpenSerial(
          {item->data(Qt::UserRole).toString().toStdString(), item->data(Qt::UserRole + 1).toString().toStdString()},
          rate_->currentText().toInt()) &&
      opened)
    opened();
}

}  // namespace mzr
