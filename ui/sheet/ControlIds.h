// Controls are named by the numbers the dialogs' tables speak ("c1451" for control 1451),
// so that text tables, help and tests reach a widget by its number.
#pragma once
#include <QString>
#include <QWidget>

namespace ui {

inline QString ControlName(int id) { return QStringLiteral("c%1").arg(id); }
// Names `w` after control `id` and returns it.
template <class W>
W* Named(W* w, int id) {
  w->setObjectName(ControlName(id));
  return w;
}
// The control of that number among `parent`'s descendants; null when it has none.
template <class W = QWidget>
W* Control(const QWidget* parent, int id) {
  return parent ? parent->findChild<W*>(ControlName(id)) : nullptr;
}

}  // namespace ui
