#include "PrinterDrivers/framework/dialogs/DriverDialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>

DriverDialog::DriverDialog(QWidget* parent, const QString& name) : QDialog(parent) { setObjectName(name); }

bool DriverDialog::Start() {
  filling_ = true;
  const bool result = OnInitDialog();
  filling_ = false;
  return result;
}

void DriverDialog::Register(QWidget* control, int id) {
  control->setObjectName(QString::number(id));
  if (auto* b = qobject_cast<QAbstractButton*>(control)) {
    connect(b, &QAbstractButton::clicked, this, [this, id] { Command(id, kNotifyClicked); });
  } else if (auto* c = qobject_cast<QComboBox*>(control)) {
    connect(c, &QComboBox::currentIndexChanged, this, [this, id] { Command(id, kNotifySelChange); });
  } else if (auto* l = qobject_cast<QListWidget*>(control)) {
    connect(l, &QListWidget::currentRowChanged, this, [this, id] { Command(id, kNotifySelChange); });
  } else if (auto* e = qobject_cast<QLineEdit*>(control)) {
    connect(e, &QLineEdit::textChanged, this, [this, id] { Command(id, kNotifyEditChange); });
  } else if (auto* s = qobject_cast<QSpinBox*>(control)) {
    connect(s, &QSpinBox::valueChanged, this, [this, id] { Command(id, kNotifyEditChange); });
  }
}

void DriverDialog::Command(int id, int notify) {
  if (!filling_) OnCommand(id, notify);
}
