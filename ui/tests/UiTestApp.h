// The UI tests' one QApplication (offscreen), made before any widget, and small event helpers.
#pragma once
#include <QApplication>
#include <QFileDialog>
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

// Chooses `file` in a file dialog and accepts it. The dialog leaves its name box as it is
// while that box holds the focus, and whether it does yet depends on how soon the window
// was activated: the focus is taken away first.
inline void ChooseFile(QFileDialog* dialog, const QString& file) {
  if (QWidget* focused = dialog->focusWidget()) focused->clearFocus();
  dialog->selectFile(file);
  QMetaObject::invokeMethod(dialog, "accept");
}

}  // namespace uitest
