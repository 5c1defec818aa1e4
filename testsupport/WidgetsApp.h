// The application object that Qt Widgets tests need before their first widget: made once
// per test program (offscreen, as TestMain sets), or the one that already exists.
#pragma once
#include <QApplication>

namespace testsupport {

inline QApplication& WidgetsApp() {
  static int argc = 1;
  static char name[] = "orvane_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
  return app ? *app : *static_cast<QApplication*>(QApplication::instance());
}

}  // namespace testsupport
