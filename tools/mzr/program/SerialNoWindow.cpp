#include "tools/mzr/program/SerialNoWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "tools/mzr/core/PrinterWindows.h"
#include "tools/mzr/program/MzrTexts.h"
#include "tools/mzr/program/ToolLink.h"

namespace mzr {

SerialNoWindow::SerialNoWindow(ToolLink& tool, QWidget* parent) : QDialog(parent), tool_(tool) {
  setObjectName("Form_SerialNo");
  setWindowTitle(Text("SERIALNO_CAPTION"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  auto* row = new QHBoxLayout(this);
  row->addWidget(new QLabel(Text("SERIALNO_LABEL")));
  number_ = new QLineEdit;
  number_->setMaxLength(int(kSerialNumberChars));
  ok_ = new QPushButton(Text("SERIALNO_OK"));
  ok_->setDefault(true);
  row->addWidget(number_, 1);
  row->addWidget(ok_);
  connect(ok_, &QPushButton::clicked, this, [this] {
    WriteSerialNumber(tool_.Link(), number_->text().toStdString());
    accept();
  });
}

}  // namespace mzr
