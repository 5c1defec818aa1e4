// The panel's controls are named by their ids, as its windows and their users find them.
#pragma once
#include <QPushButton>
#include <QString>

#include "tools/etipackutil/program/PanelTexts.h"

namespace etipack {

template <class T>
T* Control(const QWidget* parent, int id) {
  return parent->findChild<T*>(QString::number(id));
}

inline QPushButton* Button(QWidget* parent, int id, int text) {
  auto* b = new QPushButton(Text(text), parent);
  b->setObjectName(QString::number(id));
  return b;
}

}  // namespace etipack
