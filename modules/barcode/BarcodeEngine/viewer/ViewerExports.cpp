// The viewer's entry points: a modal dialog run on the caller's thread.
#include <QApplication>

#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"
#include "modules/barcode/BarcodeEngine/viewer/BarcodeViewer.h"
#include "platform/module/EntryGuard.h"

namespace {

// Widgets need a QApplication; a host without one gets one for the life of the process.
bool EnsureWidgetsApplication() {
  if (QCoreApplication::instance()) return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
  static int argc = 1;
  static char arg0[] = "BarcodeEngine";
  static char* argv[] = {arg0, nullptr};
  new QApplication(argc, argv);
  return true;
}

}  // namespace

INT_PTR fnBarcodeDlg(void* owner) {
  return plat::GuardEntry("BarcodeEngine", __func__, INT_PTR{0}, [&]() -> INT_PTR {
    if (!EnsureWidgetsApplication()) return 0;
    bce::viewer::BarcodeViewer viewer(static_cast<QWidget*>(owner));
    viewer.exec();
    return viewer.State().result;
  });
}

int Bar_BarToClipboard() {
  fnBarcodeDlg(nullptr);
  return 1;
}
