// The dialog tests' one QApplication, made before any other toolkit object.
#pragma once
#include <QApplication>

inline void EnsureDialogTestApp() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char arg0[] = "dialog_tests";
  static char* argv[] = {arg0, nullptr};
  new QApplication(argc, argv);
}
