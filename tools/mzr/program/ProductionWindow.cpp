#include "tools/mzr/program/ProductionWindow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "tools/mzr/core/Diagnostics.h"
#include "tools/mzr/program/Boxes.h"
#include "tools/mzr/program/FilePick.h"
#include "tools/mzr/program/MzrTexts.h"
#include "tools/mzr/program/SendFailure.h"
#include "tools/mzr/program/ToolLink.h"

namespace mzr {

ProductionWindow::ProductionWindow(ToolLink& tool, std::filesystem::path portTable, QWidget* parent)
    : QDialog(parent), tool_(tool), portTable_(std::move(portTable)) {
  setObjectName("Form_Production");
  setWindowTitle(Text("PROD_CAPTION"));
  setModal(true);
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(Text("PROD_PORTS")), 0, 0);
  ports_ = new QComboBox;
  grid->addWidget(ports_, 0, 1, 1, 2);
  file_ = new QLineEdit;
  choose_ = new QPushButton(Text("PROD_FW"));
  load_ = new QPushButton(Text("PROD_LOAD_FW"));
  test_ = new QPushButton(Text("PROD_TEST"));
  grid->addWidget(file_, 1, 0, 1, 2);
  grid->addWidget(choose_, 1, 2);
  grid->addWidget(load_, 2, 1);
  grid->addWidget(test_, 2, 2);
  connect(ports_, &QComboBox::activated, this, &ProductionWindow::ChoosePort);
  connect(choose_, &QPushButton::clicked, this, &ProductionWindow::ChooseFile);
  connect(load_, &QPushButton::clicked, this, &ProductionWindow::Load);
  connect(test_, &QPushButton::clicked, this, &ProductionWindow::Test);
}

void ProductionWindow::EnableFile(bool open) {
  choose_->setEnabled(open);
  load_->setEnabled(open && !file_->text().isEmpty());
  test_->setEnabled(open);
}

void ProductionWindow::showEvent(QShowEvent* e) {
  // The ports are listed, not opened: opening one is writing to whatever hangs on it.
  ports_->clear();
  EnableFile(false);
  tool_.Close();
  if (portChanged) portChanged(false);
  for (const SerialPortName& p : ListSerialPorts(portTable_))
    ports_->addItem(QString::fromStdString(p.name), QString::fromStdString(p.device));
  ports_->setCurrentIndex(-1);
  QDialog::showEvent(e);
}

void ProductionWindow::done(int r) {
  tool_.Close();
  if (portChanged) portChanged(false);
  QDialog::done(r);
}

void ProductionWindow::ChoosePort(int index) {
  tool_.Close();
  const bool open = index >= 0 && tool_.Link().OpenSerial({ports_->itemText(index).toStdString(),
                                                           ports_->itemData(index).toString().toStdString()},
                                                          115200);
  EnableFile(open);
  if (portChanged) portChanged(open);
}

void ProductionWindow::ChooseFile() {
  const QString name = PickFile(this, Text("PROD_DIALOG"), file_->text(), Text("PROD_FILTER"), Pick::Open);
  if (name.isEmpty()) return;
  file_->setText(name);
  load_->setEnabled(true);
}

void ProductionWindow::Load() {
  load_->setEnabled(false);
  tool_.StopPolling();
  const FirmwareLoad done = LoadFirmware(tool_.Link(), file_->text().toStdString(), false,
                                         [this](int at, int of) { tool_.Progress(at, of); });
  tool_.Progress(0, 0);
  tool_.StartPolling();
  if (done.send != FileSend::Sent)
    ErrorBox(this, SendFailure(done.send, file_->text()));
  else if (!done.Done())
    ErrorBox(this, Text("MAIN_LOAD_NO_VERSION"));
  load_->setEnabled(true);
}

void ProductionWindow::Test() {
  for (const std::string& line : ProductionTicket())
    if (!tool_.Link().Send(line + "\r\n")) break;
}

}  // namespace mzr
