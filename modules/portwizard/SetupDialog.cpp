#include "modules/portwizard/SetupDialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "modules/portwizard/PortWizard.h"
#include "platform/serial/SerialPort.h"

namespace portwizard {

namespace {

using plat::serial::Flow;
using plat::serial::LineSettings;

QComboBox* Choice(QWidget* parent, const char* name) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  return box;
}

void Select(QComboBox* box, const QVariant& value) {
  const int at = box->findData(value);
  box->setCurrentIndex(at < 0 ? 0 : at);
}

}  // namespace

SetupDialog::SetupDialog(QWidget* owner, const QString& portName, const std::function<QString(int)>& text,
                         const LineSettings& settings)
    : QDialog(owner),
      baud_(Choice(this, "baud")),
      dataBits_(Choice(this, "dataBits")),
      parity_(Choice(this, "parity")),
      stopBits_(Choice(this, "stopBits")),
      flow_(Choice(this, "flow")) {
  setObjectName("portwizard");
  setWindowTitle(portName + ' ' + text(kTextSettings));
  for (unsigned code = 0; BaudFromCode(code) != 0; ++code)
    baud_->addItem(QString::number(BaudFromCode(code)), BaudFromCode(code));
  const QString bits = text(kTextBits);
  for (int n : {7, 8}) dataBits_->addItem(QString::number(n) + ' ' + bits, n);
  parity_->addItem(text(kTextNone), int{'N'});
  parity_->addItem(text(kTextOdd), int{'O'});
  parity_->addItem(text(kTextEven), int{'E'});
  stopBits_->addItem(text(kTextOneBit), 1);
  stopBits_->addItem(QStringLiteral("2 ") + bits, 2);
  flow_->addItem(text(kTextOff), static_cast<int>(Flow::kNone));
  flow_->addItem(text(kTextSoftware), static_cast<int>(Flow::kXonXoff));
  flow_->addItem(text(kTextHardware), static_cast<int>(Flow::kRtsCts));
  Select(baud_, settings.baud);
  Select(dataBits_, settings.dataBits);
  Select(parity_, int{settings.parity});
  Select(stopBits_, settings.stopBits);
  Select(flow_, static_cast<int>(settings.flow));

  auto* form = new QFormLayout;
  form->addRow(text(kTextBaudRate), baud_);
  form->addRow(text(kTextDataBits), dataBits_);
  form->addRow(text(kTextParity), parity_);
  form->addRow(text(kTextStopBits), stopBits_);
  form->addRow(text(kTextHandshaking), flow_);
  auto* ok = new QPushButton(text(kTextOk), this);
  ok->setObjectName("ok");
  ok->setDefault(true);
  auto* cancel = new QPushButton(text(kTextCancel), this);
  cancel->setObjectName("cancel");
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* all = new QVBoxLayout(this);
  all->addLayout(form);
  all->addLayout(buttons);
}

LineSettings SetupDialog::Settings() const {
  LineSettings s;
  s.baud = baud_->currentData().toInt();
  s.dataBits = dataBits_->currentData().toInt();
  s.parity = static_cast<char>(parity_->currentData().toInt());
  s.stopBits = stopBits_->currentData().toInt();
  s.flow = static_cast<Flow>(flow_->currentData().toInt());
  return s;
}

}  // namespace portwizard
