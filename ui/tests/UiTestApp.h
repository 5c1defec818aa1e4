// The UI tests' one QApplication (offscreen), made before any widget, and small event helpers.
#pragma once
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace uitest {

inline void EnsureApp() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char arg0[] = "ui_tests";
  static char* argv[] = {arg0, nullptr};
  new QApplication(argc, argv);
}

// A mouse move delivered straight to the widget (no button held unless given).
inline void MoveMouse(QWidget* w, QPoint at, Qt::MouseButtons held = Qt::NoButton) {
  QMouseEvent e(QEvent::MouseMove, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::NoButton, held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

}  // namespace uitest
