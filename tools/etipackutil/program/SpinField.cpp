#include "tools/etipackutil/program/SpinField.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace etipack {

SpinField::SpinField(QWidget* parent, int field, int upId, SpinRule rule) : QWidget(parent), rule_(rule) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  edit_ = new QLineEdit(this);
  edit_->setObjectName(QString::number(field));
  row->addWidget(edit_);
  auto* pair = new QVBoxLayout;
  pair->setSpacing(0);
  row->addLayout(pair);
  up_ = new QToolButton(this);
  down_ = new QToolButton(this);
  up_->setObjectName(QString::number(upId));
  down_->setObjectName(QString::number(upId + 1));
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {up_, down_}) {
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedHeight(edit_->sizeHint().height() / 2);
    pair->addWidget(b);
    connect(b, &QToolButton::pressed, this, [this, b] { Press(b); });
    connect(b, &QToolButton::released, this, [this] { Release(); });
  }
  repeat_.setInterval(200);
  connect(&repeat_, &QTimer::timeout, this, [this] {
    if (held_) Step(held_ == up_);
  });
}

void SpinField::Step(bool up) {
  const auto value = FieldNumber(edit_->text().toStdString());
  if (!value) return;
  ++steps_;
  const QString next = QString::number(SpinStep(rule_, *value, up));
  if (next != edit_->text()) edit_->setText(next);
}

void SpinField::Press(QToolButton* button) {
  held_ = button;
  Step(button == up_);
  if (!repeat_.isActive()) repeat_.start();
}

void SpinField::Release() {
  repeat_.stop();
  held_ = nullptr;
  edit_->setFocus();
}

}  // namespace etipack
